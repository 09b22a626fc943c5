#pragma once

#include <stdexcept>
#include <string>

namespace quorvex::store {

// A failed step of a working-file operation. It names the operation, the file and the
// system's reason; the one guard around every user action reports it.
class StoreError : public std::runtime_error {
public:
    StoreError(std::string operation, std::string path, std::string reason);

    const std::string& operation() const { return operation_; }
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

    // Builds the error from errno as the failed call left it.
    static StoreError fromErrno(std::string operation, std::string path);

private:
    std::string operation_;
    std::string path_;
    std::string reason_;
};

} // namespace quorvex::store
