// Starts a window and ends at the first turn of the event loop after its first paint, which
// is the time it reports (closing the window and ending are not timed):
//   quorvex-bench-startup editor   the editor's main window, as the program starts it
//   quorvex-bench-startup bare     a bare Qt Widgets main window with one label, the reference
// Run in an empty directory: the editor makes its working files there.

#include "bench_services.h"
#include "measure.h"

#include "app/editor_session.h"
#include "app/main_window.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
// Quits at the first turn of the event loop after the window has first been painted.
class IdleAfterPaint : public QObject {
public:
    explicit IdleAfterPaint(QWidget* window) : window_(window) {
        qApp->installEventFilter(this);
        poll();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_)
            painted_ = true;
        return false;
    }

private:
    void poll() {
        QTimer::singleShot(0, this, [this] {
            if (painted_) {
                quorvex::bench::reportShown();
                QCoreApplication::quit();
            }
            else
                poll();
        });
    }

    QWidget* window_;
    bool painted_ = false;
};
} // namespace

int main(int argc, char* argv[]) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const bool editor = argc == 2 && std::strcmp(argv[1], "editor") == 0;
    if (!editor && !(argc == 2 && std::strcmp(argv[1], "bare") == 0)) {
        std::fprintf(stderr, "usage: %s editor|bare\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    BenchServices services;
    std::unique_ptr<quorvex::app::EditorSession> session;
    std::unique_ptr<QMainWindow> bare;
    QWidget* window = nullptr;
    if (editor) {
        session = quorvex::app::EditorSession::open(services);
        if (!session)
            return 1;
        session->show();
        window = &session->mainWindow();
    } else {
        bare = std::make_unique<QMainWindow>();
        bare->setWindowTitle(QStringLiteral("QUORVEX"));
        bare->setCentralWidget(new QLabel(QStringLiteral("Preview of Config File :")));
        bare->showMaximized();
        window = bare.get();
    }
    IdleAfterPaint idle(window);
    const int result = app.exec();
    quorvex::bench::reportPeakMemory();
    return result == 0 && services.errors.isEmpty() ? 0 : 1;
}
