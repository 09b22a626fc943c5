// What a user waits for in the window: Add and Delete on a long music list, loading and
// saving a large preview, Generate Preview and Save on a whole config, and the program's
// start-up.

#include "bench_window.h"
#include "benches.h"
#include "fixtures.h"

#include "config/document.h"
#include "generator/generation_run.h"
#include "store/working_files.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <stdexcept>
#include <utility>

namespace quorvex::bench {

namespace {
// The music page in front, its list holding `count` tracks added through the page.
struct MusicPage : Window {
    QListWidget* list = control<QListWidget>(form.get(), "ListBox2");
    QLineEdit* name = control<QLineEdit>(form.get(), "Edit11");
    QLineEdit* inGame = control<QLineEdit>(form.get(), "Edit18");
    QLineEdit* file = control<QLineEdit>(form.get(), "Edit13");
    QPushButton* add = control<QPushButton>(form.get(), "Button4");
    QPushButton* remove = control<QPushButton>(form.get(), "Button6");
    std::size_t added = 0;

    explicit MusicPage(std::size_t count) {
        control<QCheckBox>(form.get(), "CheckBox11")->click();
        auto* tabs = control<QTabWidget>(form.get(), "TabbedNotebook1");
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(list))
                tabs->setCurrentIndex(i);
        while (added < count)
            addOne();
        settle();
        list->viewport()->repaint();
    }
    void addOne() {
        const QString n = QString::number(added++);
        name->setText(QStringLiteral("Track_") + n);
        inGame->setText(QStringLiteral("Track ") + n);
        file->setText(QStringLiteral("music\\track") + n + QStringLiteral(".ogg"));
        add->click();
    }
    // Until the list shows the change.
    void shown() {
        QCoreApplication::processEvents();
        list->viewport()->repaint();
    }
    // Processor time, or with `wall` the clock.
    template <class F> Sample time(bool wall, F&& step) {
        return wall ? timedWall(std::forward<F>(step)) : timed(std::forward<F>(step));
    }
    Sample timedAdd(bool wall = false) {
        return time(wall, [&] {
            addOne();
            shown();
        });
    }
    Sample timedDeleteLast(bool wall = false) {
        list->setCurrentRow(list->count() - 1, QItemSelectionModel::ClearAndSelect);
        settle();
        const Sample s = time(wall, [&] {
            remove->click();
            shown();
        });
        addOne();
        settle();
        return s;
    }
};

// The toolkit's own floor for the same steps: a bare list of the same size and font, with
// uniform item sizes, holding as many items.
struct BareList {
    QListWidget list;
    int added = 0;

    BareList(std::size_t count, const QListWidget& like) {
        list.setFont(like.font());
        list.resize(like.size());
        list.setUniformItemSizes(true);
        while (static_cast<std::size_t>(added) < count)
            list.addItem(QStringLiteral("Track_") + QString::number(added++));
        list.show();
        settle();
        list.viewport()->repaint();
    }
    void shown() {
        QCoreApplication::processEvents();
        list.viewport()->repaint();
    }
    Sample timedAdd() {
        return timed([&] {
            list.addItem(QStringLiteral("Track_") + QString::number(added++));
            shown();
        });
    }
    Sample timedDeleteLast() {
        list.setCurrentRow(list.count() - 1, QItemSelectionModel::ClearAndSelect);
        settle();
        const Sample s = timed([&] {
            delete list.takeItem(list.count() - 1);
            list.setCurrentRow(-1);
            list.clearSelection();
            shown();
        });
        list.addItem(QStringLiteral("Track_") + QString::number(added++));
        settle();
        return s;
    }
};

// A window whose Generate Preview and Save are timed as the user meets them.
struct PreviewingWindow : Window {
    std::string temporary = dir.file("Temporary.cpp");
    QAbstractScrollArea* memo = control<QAbstractScrollArea>(form.get(), "Memo1");

    // Generate Preview until the preview shows the text, with the peak memory it took.
    Sample timedPreview() {
        settle();
        resetPeakMemory();
        const double before = currentMemoryKib();
        Sample s = timed([&] {
            form->GeneratePreview1Click();
            memo->viewport()->repaint();
        });
        s.kib = peakMemoryKib() - before;
        return s;
    }
    Sample save(const std::string& path) {
        services.saveAs = QString::fromStdString(path);
        return timedWall([&] { form->SaveConfigFile2Click(); });
    }
};

struct PreviewWindow : PreviewingWindow {
    // Generate Preview with an empty header: the run stops at its checks and the preview
    // loads "Temporary.cpp" as it stands, here the text given.
    Sample load(const std::string& text) {
        form->LoadConfigFile1Click(); // empties the preview and the header
        rawWrite(temporary, text, false);
        return timedPreview();
    }
};

// The window as a user leaves it before Generate Preview: every header box filled, every
// section ticked, and each page holding `perSection` full entries in its working file.
struct FilledWindow : PreviewingWindow {
    generator::GenerationInput input = everySection();

    explicit FilledWindow(std::size_t perSection) {
        const generator::Header& h = input.header;
        const std::pair<const char*, const std::string*> boxes[] = {
            {"Edit1", &h.comment}, {"Edit2", &h.addonName},      {"Edit3", &h.units},
            {"Edit4", &h.weapons}, {"Edit7", &h.requiredAddons}, {"Edit5", &h.requiredVersion},
        };
        for (const auto& [name, text] : boxes)
            control<QLineEdit>(form.get(), name)->setText(QString::fromStdString(*text));
        for (const char* box :
             {"CheckBox6", "CheckBox7", "CheckBox8", "CheckBox9", "CheckBox10", "CheckBox11"})
            if (auto* tick = control<QCheckBox>(form.get(), box); !tick->isChecked())
                tick->click();
        store::WorkingPaths paths(dir.path());
        fillEverySection(paths, perSection);
        settle();
    }
    // Generate Preview of the filled window; a failure the window reports ends the figure.
    Sample preview() {
        const Sample s = timedPreview();
        if (!services.errors.isEmpty())
            throw std::runtime_error(services.errors.first().toStdString());
        return s;
    }
    // The floor's parts, each alone: the same run with nothing kept, and the check of its
    // text.
    void generate() {
        if (!generator::runGeneration(input, store::WorkingPaths(dir.path())).empty())
            throw std::runtime_error("the header did not pass the run's checks");
    }
};

struct TextSize {
    const char* name;
    std::size_t bytes;
    int rounds;
};
constexpr TextSize kTextSizes[] = {{"1MB", std::size_t{1} << 20, 15},
                                   {"50MB", std::size_t{50} << 20, 5}};
} // namespace

void registerWindowBenchmarks() {
    // Add, and Delete of the last entry, until the list shows the change, beside the same
    // step on a bare list of as many items.
    constexpr std::size_t kEntries = 100'000;
    registerPair("music_add_100000", [](benchmark::State& state) {
        MusicPage page(kEntries);
        BareList bare(kEntries, *page.list);
        comparePair(
            state, 21, [&] { return bare.timedAdd(); }, [&] { return page.timedAdd(); });
    });
    registerPair("music_delete_last_100000", [](benchmark::State& state) {
        MusicPage page(kEntries);
        BareList bare(kEntries, *page.list);
        comparePair(
            state, 21, [&] { return bare.timedDeleteLast(); },
            [&] { return page.timedDeleteLast(); });
    });

    // The same steps by the clock, beside the 10 ms a user does not notice.
    const Probe unnoticed = [] { return Sample{0.010}; };
    registerPair("music_add_wall_100000", [unnoticed](benchmark::State& state) {
        MusicPage page(kEntries);
        comparePair(state, 21, unnoticed, [&] { return page.timedAdd(true); });
    });
    registerPair("music_delete_last_wall_100000", [unnoticed](benchmark::State& state) {
        MusicPage page(kEntries);
        comparePair(state, 21, unnoticed, [&] { return page.timedDeleteLast(true); });
    });

    for (const TextSize& size : kTextSizes) {
        registerPair(std::string("preview_load_") + size.name, [size](benchmark::State& state) {
            PreviewWindow w;
            const std::string text = previewText(size.bytes);
            comparePair(
                state, size.rounds,
                [&] {
                    rawWrite(w.temporary, text, false);
                    Sample s = timed([&] { readWholeFile(w.temporary); });
                    s.kib = static_cast<double>(text.size()) / 1024;
                    return s;
                },
                [&] { return w.load(text); });
        });
        registerPair(std::string("preview_save_") + size.name, [size](benchmark::State& state) {
            PreviewWindow w;
            const std::string text = previewText(size.bytes);
            w.load(text);
            const std::string saved = w.dir.file("Config.CPP");
            const std::string plain = w.dir.file("Plain.CPP");
            comparePair(
                state, size.rounds, [&] { return timedWall([&] { rawWrite(plain, text, true); }); },
                [&] { return w.save(saved); });
            if (readWholeFile(saved) != text)
                throw std::runtime_error("the saved file differs from the preview's text");
        });
    }

    // Generate Preview and Save as the user runs them, on a whole config of about 50 MB:
    // beside the run alone plus the check of its text alone (and the text's size for the
    // memory), and beside the run alone plus a write and fsync of the text.
    constexpr std::size_t kUserPathBytes = std::size_t{50} << 20;
    registerPair("user_preview_50MB", [](benchmark::State& state) {
        FilledWindow w(entriesPerSectionFor(kUserPathBytes));
        w.preview();
        const std::string text = readWholeFile(w.temporary);
        comparePair(
            state, 5,
            [&] {
                Sample s = timed([&] { w.generate(); });
                s.seconds += timed([&] {
                                 const auto problems = config::checkText(text, "Temporary.cpp");
                                 benchmark::DoNotOptimize(problems.data());
                             }).seconds;
                s.kib = static_cast<double>(text.size()) / 1024;
                return s;
            },
            [&] { return w.preview(); });
        // What the check found, since problems cost their lines' origins.
        state.SetLabel(control<QLabel>(w.form.get(), "ProblemsStatus")->text().toStdString());
    });
    registerPair("user_save_50MB", [](benchmark::State& state) {
        FilledWindow w(entriesPerSectionFor(kUserPathBytes));
        w.preview();
        const std::string text = readWholeFile(w.temporary);
        const std::string saved = w.dir.file("Config.CPP");
        const std::string plain = w.dir.file("Plain.CPP");
        comparePair(
            state, 5,
            [&] {
                return timedWall([&] {
                    w.generate();
                    rawWrite(plain, text, true);
                });
            },
            [&] { return w.save(saved); });
        if (readWholeFile(saved).size() != text.size())
            throw std::runtime_error("the saved file differs from the preview's text");
    });

    registerPair("startup", [](benchmark::State& state) {
        const std::string probe = programDir() + "/quorvex-bench-startup";
        comparePair(
            state, 21,
            [&] {
                TempDir d;
                return runProcess({probe, "bare"}, d.path());
            },
            [&] {
                TempDir d;
                return runProcess({probe, "editor"}, d.path());
            });
    });
}

} // namespace quorvex::bench
