/*
 * Joins operation, path and reason into the exception's message before the same strings are moved
 * into the fields that callers query.
 */
#include "store_error.h"

#include <cerrno>
#include <cstring>

namespace quorvex::store {

StoreError::StoreError(std::string operation, std::string path, std::string reason)
    : std::runtime_error(operation + " failed on file \"" + path + "\": " + reason),
      operation_(std::move(operation)), path_(std::move(path)), reason_(std::move(reason)) {}

StoreError StoreError::fromErrno(std::string operation, std::string path) {
    // Read first, since a later library call may overwrite errno.
    const int code = errno;
    return StoreError(std::move(operation), std::move(path), std::strerror(code));
}

} // namespace quorvex::store
