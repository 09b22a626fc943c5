#pragma once

// The main window as the benchmarks drive it: made in a directory of its own, shown, and
// its controls found by name.

#include "bench_services.h"
#include "measure.h"

#include "app/main_window.h"

#include <QCoreApplication>
#include <QDir>

#include <memory>
#include <stdexcept>
#include <string>

namespace quorvex::bench {

inline void settle() {
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::processEvents();
}

template <class T> T* control(QWidget* window, const char* name) {
    auto* c = window->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        throw std::runtime_error(std::string("no control ") + name);
    return c;
}

// The main window in a directory of its own, shown and activated.
struct Window {
    TempDir dir;
    BenchServices services;
    std::unique_ptr<app::TForm1> form;

    Window() {
        const QString before = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(dir.path()));
        form = std::make_unique<app::TForm1>(services);
        QDir::setCurrent(before);
        form->resize(1024, 768);
        form->show();
        settle();
        if (!services.errors.isEmpty())
            throw std::runtime_error(services.errors.first().toStdString());
    }
};

} // namespace quorvex::bench
