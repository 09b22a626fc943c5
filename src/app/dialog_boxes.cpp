#include "dialog_boxes.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>

namespace quorvex::app {

QString applicationTitle(const QString& programPath) {
    QString name = QFileInfo(programPath).fileName();
    name = name.left(name.indexOf(QLatin1Char('.')));
    return name.left(1) + name.mid(1).toLower();
}

QString applicationTitle() {
    return applicationTitle(QCoreApplication::applicationFilePath());
}

std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, const QString& text) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, applicationTitle(), text,
                                             QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    return box;
}

namespace {
// Lays out dialog buttons in one order on every desktop: accepting buttons first, the
// rejecting one last, left to right.
class FixedButtonOrder : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_DialogButtonLayout)
            return QDialogButtonBox::WinLayout;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};
} // namespace

std::unique_ptr<QMessageBox> makeConfirmBox(QWidget* parent, const QString& question) {
    auto box =
        std::make_unique<QMessageBox>(QMessageBox::Question, QStringLiteral("Confirm"), question,
                                      QMessageBox::Ok | QMessageBox::Cancel, parent);
    box->setTextFormat(Qt::PlainText);
    box->button(QMessageBox::Ok)->setText(QStringLiteral("Yes"));
    box->button(QMessageBox::Cancel)->setText(QStringLiteral("No"));
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Cancel);
    // Yes stands left of No on every desktop, not in the order the desktop prefers. Only
    // the button row takes this style; the buttons keep the desktop's look.
    if (auto* row = box->findChild<QDialogButtonBox*>()) {
        auto* order = new FixedButtonOrder;
        order->setParent(box.get()); // outlives the row it styles
        row->setStyle(order);
    }
    return box;
}

bool ConfirmDialog(QWidget* parent, const QString& question) {
    auto box = makeConfirmBox(parent, question);
    box->exec();
    return box->clickedButton() == box->button(QMessageBox::Ok);
}

std::unique_ptr<QMessageBox> makeErrorBox(QWidget* parent, const QString& text) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, applicationTitle(), text,
                                             QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    return box;
}

std::unique_ptr<QFileDialog> makeSaveDialog(QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent, QStringLiteral("Save Config.CPP File"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The type reads "Config CPP"; the pattern in brackets still picks the files.
    dialog->setOption(QFileDialog::HideNameFilterDetails, true);
    dialog->setNameFilter(QStringLiteral("Config CPP (*.CPP)"));
    dialog->setDefaultSuffix(QString::fromLatin1(kDefaultSuffix));
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog->selectFile(QStringLiteral("Config"));
    return dialog;
}

std::unique_ptr<QFileDialog> makeOpenDialog(QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent, QStringLiteral("Open Config.CPP File"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::HideNameFilterDetails, true);
    // Saved names end in .CPP, hand-written ones often in .cpp: every spelling is listed,
    // also where the system matches names with regard to case.
    QStringList patterns;
    for (int mask = 0; mask < 8; ++mask) {
        QString pattern = QStringLiteral("*.");
        for (int i = 0; i < 3; ++i)
            pattern += mask & (1 << i) ? QLatin1Char("cpp"[i]) : QLatin1Char("CPP"[i]);
        patterns << pattern;
    }
    dialog->setNameFilter(QStringLiteral("Config CPP (%1)").arg(patterns.join(QLatin1Char(' '))));
    return dialog;
}

QString completeSaveName(const QString& typed, const QString& directory) {
    QString path = QDir(directory).absoluteFilePath(typed);
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + QString::fromLatin1(kDefaultSuffix);
    return QDir::cleanPath(path);
}

} // namespace quorvex::app
