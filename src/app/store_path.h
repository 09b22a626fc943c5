#pragma once

#include <QFile>
#include <QString>

#include <string>

namespace quorvex::app {

// A path as the core's file layer takes it: UTF-8 on Windows, whose wide calls it
// converts to, and the system's own encoding of file names elsewhere.
inline std::string storePath(const QString& path) {
#ifdef Q_OS_WIN
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

} // namespace quorvex::app
