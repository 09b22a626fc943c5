#pragma once

#include "services.h"

#include "store/directory_lock.h"
#include "store/working_files.h"

#include <memory>

namespace quorvex::app {

class TForm1;
class TForm2;

// One run of the editor in the current directory: the lock that keeps a second copy from
// emptying this copy's working files, and the main window. The program and the scenario
// runner both start the editor through open().
class EditorSession {
public:
    ~EditorSession();

    // Locks the current directory, creates the main window (FormCreate) and the About
    // window, hidden. When another running copy holds the directory, tells the user and
    // returns nothing, before any working file is touched.
    static std::unique_ptr<EditorSession> open(Services& services);

    // Shows the main window maximized; its first activation follows.
    void show();
    TForm1& mainWindow() { return *form1_; }

    static constexpr const char* kLockName = store::kLockFileName;

private:
    explicit EditorSession(const QString& lockPath);

    store::DirectoryLock lock_;
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
};

// Font families of the window descriptions, mapped to what this system has.
void installFontFallbacks();

} // namespace quorvex::app
