// Includes as the files on disk make them: letter case, links, devices and pipes, sizes,
// and names no file can have. The fixtures show the messages; these show what is opened.

#include "config_test_support.h"

#include "config/include_files.h"
#include "config/preprocessor.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace config_test;
using quorvex::config::Code;
using quorvex::config::Diagnostic;
using quorvex::config::FileSource;
using quorvex::config::TextBuffer;

namespace {

std::vector<std::string> codesOf(const quorvex::config::Document& doc) {
    std::vector<std::string> codes;
    for (const Diagnostic& d : doc.diagnostics())
        codes.emplace_back(d.codeName());
    return codes;
}

quorvex::config::Document checkIn(const TempDir& dir, const std::string& text,
                                  std::vector<std::string> roots = {}) {
    writeBytes(dir.file("config.cpp"), text);
    quorvex::config::ParseOptions options;
    for (std::string& root : roots)
        options.includeRoots.push_back(dir.file(root));
    return quorvex::config::parseFile(dir.file("config.cpp"), options);
}

// Files that exist only as what inspect() says of them; reading any is a fault.
class UnreadableFiles final : public FileSource {
public:
    Found found;
    Found inspect(const std::string& path) override { return path == "big.hpp" ? found : Found{}; }
    std::vector<std::string> names(const std::string&) override { return {}; }
    std::optional<std::string> canonical(const std::string& path) override { return path; }
    std::optional<TextBuffer> read(const std::string& path, std::uint64_t, std::string&) override {
        ADD_FAILURE() << "read " << path;
        return std::nullopt;
    }
};

} // namespace

TEST(Include, LetterCaseIsIgnoredFolderByFolderWhereTheExactNameIsMissing) {
    TempDir dir;
    fs::create_directories(dir.file("root/x/Mod/addons"));
    writeBytes(dir.file("root/x/Mod/addons/Script_Macros.hpp"), "#define SIZE 3\n");
    writeBytes(dir.file("local.hpp"), "#define LOCAL 1\n");
    const auto doc = checkIn(dir,
                             "#include \"\\X\\mod\\ADDONS\\script_macros.hpp\"\n"
                             "#include \"LOCAL.HPP\"\n"
                             "a = SIZE;\nb = LOCAL;\n",
                             {"root"});
    EXPECT_TRUE(doc.diagnostics().empty()) << renderText(doc.diagnostics());
    ASSERT_EQ(doc.fileCount(), 3u);
#ifndef _WIN32
    // The name as the folder spells it, so that messages show the file that was read. (On
    // Windows the system itself finds the name in any case, and it stays as written.)
    EXPECT_EQ(fs::path(doc.file(1).name()).filename(), "Script_Macros.hpp");
#endif
    EXPECT_NE(doc.expanded().find("a = 3;"), std::string_view::npos);
}

TEST(Include, RootsAreTriedInTheirOrderAfterTheIncludingFilesFolder) {
    TempDir dir;
    for (const char* folder : {"first/p", "second/p", "p"})
        fs::create_directories(dir.file(folder));
    writeBytes(dir.file("first/p/a.hpp"), "x = 1;\n");
    writeBytes(dir.file("second/p/a.hpp"), "x = 2;\n");
    writeBytes(dir.file("second/p/b.hpp"), "y = 2;\n");
    writeBytes(dir.file("p/b.hpp"), "y = 0;\n"); // beside the file: found before any root
    const auto doc =
        checkIn(dir, "#include \"\\p\\a.hpp\"\n#include \"p/b.hpp\"\n", {"first", "second"});
    EXPECT_TRUE(doc.diagnostics().empty()) << renderText(doc.diagnostics());
    EXPECT_NE(doc.expanded().find("x = 1;"), std::string_view::npos) << doc.expanded();
    EXPECT_NE(doc.expanded().find("y = 0;"), std::string_view::npos) << doc.expanded();
}

// An include is read only when its size is known to fit, and only if it is a file.
TEST(Include, ItsKindAndSizeAreLookedAtBeforeAnythingIsRead) {
    struct Case {
        FileSource::Kind kind;
        std::uint64_t size;
        Code code;
    };
    const Case cases[] = {
        {FileSource::Kind::File, std::uint64_t{1} << 30, Code::IncludeDepth}, // over 256 MB
        {FileSource::Kind::File, std::uint64_t{5} << 30, Code::IncludeDepth},
        {FileSource::Kind::Other, 0, Code::IncludeOutside}, // a device or a pipe
        {FileSource::Kind::Folder, 0, Code::IncludeUnreadable},
    };
    for (const Case& c : cases) {
        quorvex::config::SourceFiles files;
        files.push_back(std::make_unique<quorvex::config::SourceFile>(
            "config.cpp", TextBuffer("#include \"big.hpp\"\n")));
        quorvex::config::Reporter reporter(files);
        UnreadableFiles disk;
        disk.found = {c.kind, c.size, {}};
        quorvex::config::IncludeResolver resolver(disk, "config.cpp", {});
        quorvex::config::Preprocessor(files, reporter, disk, resolver).run(0);
        const std::vector<Diagnostic> found = reporter.take();
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].code, c.code) << found[0].message;
    }
}

TEST(Include, ANameWithANulByteOpensNothing) {
    TempDir dir;
    writeBytes(dir.file("a"), "class Wrong {};\n"); // what the name up to the NUL names
    const auto doc = checkIn(dir, std::string("#include \"a\0.hpp\"\n", 18));
    ASSERT_EQ(codesOf(doc), std::vector<std::string>{"include-unreadable"});
    EXPECT_NE(doc.diagnostics()[0].message.find("NUL"), std::string::npos);
    EXPECT_EQ(doc.fileCount(), 1u);
}

// Open Config File and the window's check read through the same rule as quorvex-check.
TEST(Include, OutsideTheCheckedFilesFolderNothingIsOpened) {
    TempDir dir;
    fs::create_directories(dir.file("mod/sub"));
    writeBytes(dir.file("secret.hpp"), "class Secret {};\n");
    writeBytes(dir.file("mod/sub/ok.hpp"), "#include \"..\\shared.hpp\"\n");
    writeBytes(dir.file("mod/shared.hpp"), "class Shared {};\n");
    writeBytes(dir.file("mod/config.cpp"),
               "#include \"sub/ok.hpp\"\n#include \"../secret.hpp\"\n#include \"" +
                   fs::path(dir.file("secret.hpp")).generic_string() + "\"\n");
    const auto doc = quorvex::config::parseFile(dir.file("mod/config.cpp"));
    EXPECT_EQ(codesOf(doc), (std::vector<std::string>{"include-outside", "include-outside"}))
        << renderText(doc.diagnostics());
    EXPECT_EQ(doc.fileCount(), 3u); // ok.hpp, and shared.hpp above it but inside the folder
}

#ifndef _WIN32
TEST(Include, ALinkOrADeviceLeadingOutIsRefusedUnopened) {
    TempDir dir, elsewhere;
    writeBytes(elsewhere.file("secret.hpp"), "class Secret {};\n");
    fs::create_symlink(elsewhere.file("secret.hpp"), dir.file("link.hpp"));
    fs::create_symlink("/dev/zero", dir.file("zero.hpp"));
    ASSERT_EQ(::mkfifo(dir.file("pipe.hpp").c_str(), 0600), 0);
    fs::create_directories(dir.file("inner"));
    writeBytes(dir.file("inner/real.hpp"), "class Real {};\n");
    fs::create_symlink(dir.file("inner/real.hpp"), dir.file("inside.hpp"));
    for (const char* name : {"link.hpp", "zero.hpp", "pipe.hpp"}) {
        // A pipe with no writer would hold the check for good if it were opened.
        const auto doc = checkIn(dir, std::string("#include \"") + name + "\"\n");
        EXPECT_EQ(codesOf(doc), std::vector<std::string>{"include-outside"}) << name;
        EXPECT_EQ(doc.fileCount(), 1u);
    }
    const auto inside = checkIn(dir, "#include \"inside.hpp\"\n");
    EXPECT_TRUE(inside.diagnostics().empty()) << renderText(inside.diagnostics());
}

TEST(Include, AFileCheckedThatIsAPipeIsRefusedUnopened) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe.cpp").c_str(), 0600), 0);
    EXPECT_THROW(quorvex::config::parseFile(dir.file("pipe.cpp")), quorvex::config::ReadError);
}
#endif
