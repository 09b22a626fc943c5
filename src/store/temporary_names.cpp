/*
 * Builds temporary names from a prefix tied to one file name plus a random suffix, and recognises
 * them again by length, prefix and alphabet.
 */
#include "temporary_names.h"

#include <algorithm>
#include <random>

namespace quorvex::store {

namespace {
constexpr std::string_view kLetters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kSuffixLength = 6;
constexpr std::size_t kNameRoom = 200; // a long NAME still leaves room in the folder
} // namespace

// A name of 250 bytes keeps its first 200, so the prefix takes 215 bytes and the finished name
// 221.
std::string temporaryPrefix(std::string_view fileName) {
    std::string prefix(1, '.');
    prefix.append(fileName.substr(0, kNameRoom));
    prefix.append(".quorvex-save-");
    return prefix;
}

std::string temporarySuffix() {
    // Seeded once, so later calls continue one sequence.
    static std::minstd_rand pick(std::random_device{}());
    std::string suffix(kSuffixLength, ' ');
    for (char& c : suffix)
        c = kLetters[pick() % kLetters.size()];
    return suffix;
}

bool isTemporaryName(std::string_view name, std::string_view prefix) {
    return name.size() == prefix.size() + kSuffixLength && name.starts_with(prefix) &&
           std::ranges::all_of(name.substr(prefix.size()),
                               [](char c) { return kLetters.find(c) != std::string_view::npos; });
}

} // namespace quorvex::store
