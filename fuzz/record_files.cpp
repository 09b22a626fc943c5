// Fuzz target: the working files in any state a disk can leave them in, the generation run
// over them and every record-file operation. Each of the seven working files starts absent,
// as a folder, or holding bytes (raw, or records built field by field); then a sequence of
// operations runs against a model of what every file must hold. Every read is checked
// against the bytes on disk, every failure must name a file that is absent or a folder,
// no operation may touch a file it was not given, and the text a run writes to
// "Temporary.cpp" must be the text the run generates.
//
// Input, front to back (InputReader):
//   u8 flags: bits 0-5 the ticked sections (by Section), bit 6 WriteDefines
//   text x8: comment, add-on name, units, weapons, required add-ons, version, date, time
//   per working file, in table order: u8 form % 4
//       0 absent | 1 a folder | 2 raw: u16 length, bytes
//       3 records (raw for "Temporary.cpp"): u8 count, u16 tail, u8 patches, each patch
//         u8 record (255: every record), u8 field, u8 length byte, the field's characters
//   then operations until the input ends: u8 operation, u8 record file, and its arguments

#include "finding.h"
#include "fuzz_input.h"
#include "targets.h"

#include "generator/conversion_error.h"
#include "generator/generation_run.h"
#include "store/record_file.h"
#include "store/store_error.h"
#include "store/text_file.h"
#include "store/working_files.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>

namespace quorvex::fuzz {

namespace {

namespace fs = std::filesystem;
using generator::GenerationInput;
using generator::Section;
using store::Record;
using store::RecordLayout;
using store::WorkingFile;

constexpr std::size_t kFileCount = store::kWorkingFiles.size();
constexpr std::size_t kMaxOperations = 32;
// Keeps each file small, so that a run stays quick, yet large enough for a text beyond the
// output's block size.
constexpr std::size_t kMaxFileBytes = 128 * 1024;
// A folder in a working file's place holds a file, which nothing may remove.
constexpr const char* kInsideFolder = "kept";

// The record files, in the order an operation's file byte picks them.
constexpr std::array<WorkingFile, 6> kRecordFiles{
    WorkingFile::Sounds, WorkingFile::Music,  WorkingFile::Weapons,
    WorkingFile::Ammo,   WorkingFile::Models, WorkingFile::Vehicles,
};

// Which record file each section's writer reads.
constexpr std::array<WorkingFile, generator::kSectionCount> kSectionFile{
    WorkingFile::Models, WorkingFile::Vehicles, WorkingFile::Sounds,
    WorkingFile::Music,  WorkingFile::Ammo,     WorkingFile::Weapons,
};

enum class Operation {
    Count,
    ReadAt,
    ReadAll,
    OverwriteAt,
    Append,
    DeleteAt,
    CreateEmpty,
    Generate,
    CreateAll,
};
constexpr int kOperationCount = 9;

// What a working file must be on disk.
struct FileState {
    enum class Kind { Absent, Folder, Bytes } kind = Kind::Absent;
    std::string bytes;

    bool operator==(const FileState&) const = default;
};
using Kind = FileState::Kind;

// One directory for the whole process, emptied before each input.
class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "quorvex-fuzz-XXXXXX").string();
        check(::mkdtemp(pattern.data()) != nullptr, "no scratch directory");
        path_ = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

    const std::string& path() const { return path_; }
    void clear() const {
        for (const auto& entry : fs::directory_iterator(path_))
            fs::remove_all(entry.path());
    }

private:
    std::string path_;
};

FileState onDisk(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        check(errno == ENOENT, "a working file cannot be looked at");
        return {};
    }
    if (S_ISDIR(st.st_mode)) {
        check(fs::exists(fs::path(path) / kInsideFolder), "a folder's content was removed");
        return {Kind::Folder, {}};
    }
    check(S_ISREG(st.st_mode), "a working file became something other than a file");
    FileState state{Kind::Bytes, std::string(static_cast<std::size_t>(st.st_size), '\0')};
    std::ifstream in(path, std::ios::binary);
    in.read(state.bytes.data(), static_cast<std::streamsize>(state.bytes.size()));
    check(in.gcount() == st.st_size, "a working file cannot be read");
    return state;
}

void place(const std::string& path, const FileState& state) {
    switch (state.kind) {
    case Kind::Absent:
        break;
    case Kind::Folder:
        fs::create_directory(path);
        std::ofstream(fs::path(path) / kInsideFolder) << "inside";
        break;
    case Kind::Bytes:
        std::ofstream(path, std::ios::binary) << state.bytes;
        break;
    }
}

std::string_view slot(const Record& record, std::size_t field) {
    const RecordLayout& layout = record.layout();
    return std::string_view(record.bytes())
        .substr(layout.offset(field), layout.field(field).bytes());
}

// What reading a field must give: the counted characters, no more than the field holds.
std::string_view expectedText(const Record& record, std::size_t field) {
    const store::FieldSpec& spec = record.layout().field(field);
    const std::string_view s = slot(record, field);
    if (spec.kind == store::FieldKind::Raw)
        return s;
    const std::size_t counted = static_cast<unsigned char>(s[0]);
    return s.substr(1, std::min<std::size_t>(counted, spec.capacity));
}

void checkFields(const Record& record) {
    for (std::size_t f = 0; f < record.layout().fieldCount(); ++f)
        check(record.text(f) == expectedText(record, f), "a field reads other than it is stored");
}

class Run {
public:
    Run(const Scratch& scratch, InputReader& in) : paths_(scratch.path()), in_(in) {
        const std::uint8_t flags = in_.u8();
        input_ = generationInput(flags);
        for (std::size_t i = 0; i < kFileCount; ++i) {
            model_[i] = initialState(store::kWorkingFiles[i]);
            place(path(static_cast<WorkingFile>(i)), model_[i]);
        }
        checkDisk();
    }

    void operations() {
        for (std::size_t k = 0; k < kMaxOperations && !in_.empty(); ++k) {
            const auto op = static_cast<Operation>(in_.u8() % kOperationCount);
            const WorkingFile file = kRecordFiles[in_.u8() % kRecordFiles.size()];
            operation(op, file);
            checkDisk(op == Operation::CreateAll ? std::nullopt : std::optional(file));
        }
    }

    // A confirmed close deletes the files; a folder in a file's place stays, content and all.
    void close() {
        paths_.deleteAll();
        for (auto& state : model_)
            if (state.kind == Kind::Bytes)
                state = {};
        checkDisk();
    }

    void generate() {
        generate(input_);
        checkDisk();
    }

private:
    const std::string& path(WorkingFile file) const { return paths_.path(file); }
    FileState& model(WorkingFile file) { return model_[static_cast<std::size_t>(file)]; }

    GenerationInput generationInput(std::uint8_t flags) {
        GenerationInput g;
        for (std::size_t s = 0; s < generator::kSectionCount; ++s)
            g.ticked[s] = (flags >> s) & 1;
        g.writeDefines = (flags >> 6) & 1;
        g.header.creatorComment = "//Config Created By Quorvex";
        for (std::string* field :
             {&g.header.comment, &g.header.addonName, &g.header.units, &g.header.weapons,
              &g.header.requiredAddons, &g.header.requiredVersion, &g.date, &g.time})
            *field = in_.text();
        return g;
    }

    FileState initialState(const store::WorkingFileSpec& spec) {
        switch (in_.u8() % 4) {
        case 0:
            return {};
        case 1:
            return {Kind::Folder, {}};
        case 2:
            return {Kind::Bytes, std::string(in_.bytes(in_.u16()))};
        default:
            if (!spec.layout)
                return {Kind::Bytes, std::string(in_.bytes(in_.u16()))};
            return {Kind::Bytes, records(spec.layout())};
        }
    }

    // Records as a disk may hold them: whole ones, a cut-off one at the end, and fields
    // whose length byte may claim more than the field holds.
    std::string records(const RecordLayout& layout) {
        const std::size_t size = layout.size();
        const std::size_t count = std::min<std::size_t>(in_.u8(), kMaxFileBytes / size);
        const std::size_t tail = in_.u16() % size;
        std::string bytes(count * size + tail, '\0');
        const int patches = in_.u8();
        for (int p = 0; p < patches; ++p) {
            const std::uint8_t which = in_.u8();
            const std::size_t field = in_.u8() % layout.fieldCount();
            const std::uint8_t lengthByte = in_.u8();
            const store::FieldSpec& spec = layout.field(field);
            std::string content;
            if (spec.kind == store::FieldKind::Raw) {
                content = in_.bytes(std::min<std::size_t>(lengthByte, spec.capacity));
            } else {
                content.push_back(static_cast<char>(lengthByte));
                content += in_.bytes(std::min<std::size_t>(lengthByte, spec.capacity));
            }
            const std::size_t first = which == 255 ? 0 : which % (count + 1);
            const std::size_t last = which == 255 ? count : first;
            for (std::size_t r = first; r <= last; ++r) {
                const std::size_t at = r * size + layout.offset(field);
                if (at < bytes.size())
                    bytes.replace(at, std::min(content.size(), bytes.size() - at), content);
            }
        }
        return bytes;
    }

    // A record as a page stores it: texts set field by field, each cut to its field.
    Record storedRecord(const RecordLayout& layout) {
        Record record(layout);
        const int sets = in_.u8() % 8;
        for (int s = 0; s < sets; ++s) {
            const std::size_t field = in_.u8() % layout.fieldCount();
            const std::string_view piece = in_.text();
            std::string value;
            for (int r = in_.u8() % 3; r >= 0; --r)
                value += piece;
            const std::string before(record.bytes());
            record.setText(field, value);

            const store::FieldSpec& spec = layout.field(field);
            std::string kept = value.substr(0, spec.capacity);
            if (spec.kind == store::FieldKind::Raw)
                kept.resize(spec.capacity, '\0');
            check(record.text(field) == kept, "a stored text reads back other than cut");
            const std::size_t from = layout.offset(field), to = from + spec.bytes();
            check(before.compare(0, from, record.bytes(), 0, from) == 0 &&
                      before.compare(to, std::string::npos, record.bytes(), to,
                                     std::string::npos) == 0,
                  "storing a field changed bytes outside it");
        }
        checkFields(record);
        return record;
    }

    void operation(Operation op, WorkingFile file) {
        const store::RecordFile records = paths_.recordFile(file);
        const RecordLayout& layout = records.layout();
        const std::size_t size = layout.size();
        FileState& state = model(file);
        const bool usable = state.kind == Kind::Bytes;
        const std::size_t n = usable ? state.bytes.size() / size : 0;
        const auto recordAt = [&](std::size_t k) {
            return std::string_view(state.bytes).substr(k * size, size);
        };

        switch (op) {
        case Operation::Count:
            expect(file, [&] { check(records.count() == n, "count differs from the file"); });
            break;
        case Operation::ReadAt: {
            // Also one or two past the end: the read must fail, not make a record up.
            const std::size_t index = in_.u8() % (n + 2);
            const bool fails = !usable || index >= n;
            expect(
                file,
                [&] {
                    const Record r = records.readAt(index);
                    check(!fails, "a read past the last whole record gave a record");
                    check(r.bytes() == recordAt(index), "a record read other than on disk");
                    checkFields(r);
                },
                fails);
            break;
        }
        case Operation::ReadAll:
            expect(file, [&] {
                // Kept as copies: the record handed on reads the block it came in.
                std::vector<Record> all;
                records.forEach([&](const Record& r) { all.push_back(r); });
                check(all.size() == n, "read all gave another number of records");
                for (std::size_t k = 0; k < n; ++k) {
                    check(all[k].bytes() == recordAt(k), "a record read other than on disk");
                    checkFields(all[k]);
                }
            });
            break;
        case Operation::OverwriteAt: {
            const std::size_t index = in_.u8() % std::max<std::size_t>(n, 1);
            const Record r = storedRecord(layout);
            // Only indexes that a list item stands for.
            if (usable && n == 0)
                break;
            expect(file, [&] { records.overwriteAt(index, r); });
            if (usable)
                state.bytes.replace(index * size, size, r.bytes());
            break;
        }
        case Operation::Append: {
            const Record r = storedRecord(layout);
            if (usable && (n + 1) * size > kMaxFileBytes)
                break;
            expect(file, [&] { records.append(r); });
            if (usable)
                state.bytes = state.bytes.substr(0, n * size).append(r.bytes());
            break;
        }
        case Operation::DeleteAt: {
            const std::size_t index = in_.u8() % std::max<std::size_t>(n, 1);
            if (usable && n == 0)
                break;
            std::vector<std::size_t> moved;
            expect(file,
                   [&] { records.deleteAt(index, [&](std::size_t k) { moved.push_back(k); }); });
            if (usable) {
                check(moved.size() == n - index - 1, "delete moved another number of records");
                for (std::size_t k = 0; k < moved.size(); ++k)
                    check(moved[k] == index + 1 + k, "delete moved records out of order");
                state.bytes = state.bytes.substr(0, index * size) +
                              state.bytes.substr((index + 1) * size, (n - index - 1) * size);
            }
            break;
        }
        case Operation::CreateEmpty:
            expect(
                file, [&] { records.createEmpty(); }, state.kind == Kind::Folder);
            if (state.kind != Kind::Folder)
                state = {Kind::Bytes, {}};
            break;
        case Operation::Generate:
            generate(generationInput(in_.u8()));
            break;
        case Operation::CreateAll:
            createAll();
            break;
        }
    }

    // Runs `action` on `file`'s record file: it must fail, with an error that names the
    // file, exactly when `fails` (by default: when the file is absent or a folder).
    template <typename Action>
    void expect(WorkingFile file, Action action, std::optional<bool> fails = std::nullopt) {
        const bool mustFail = fails.value_or(model(file).kind != Kind::Bytes);
        try {
            action();
        } catch (const store::StoreError& e) {
            check(mustFail, "an operation failed on a file that serves it");
            check(e.path() == path(file), "an error names another file");
            return;
        }
        check(!mustFail, "an operation on a file that cannot serve it succeeded");
    }

    void createAll() {
        std::optional<WorkingFile> failed;
        try {
            paths_.createAll();
        } catch (const store::StoreError& e) {
            for (std::size_t i = 0; i < kFileCount && !failed; ++i)
                if (e.path() == path(static_cast<WorkingFile>(i)))
                    failed = static_cast<WorkingFile>(i);
            check(failed.has_value(), "creating the working files failed on another file");
        }
        // In table order every file is emptied, up to the first folder, which stops it.
        for (std::size_t i = 0; i < kFileCount; ++i) {
            if (model_[i].kind == Kind::Folder) {
                check(failed == static_cast<WorkingFile>(i),
                      "creating the working files went past a folder");
                return;
            }
            model_[i] = {Kind::Bytes, {}};
        }
        check(!failed, "creating the working files failed with nothing in the way");
    }

    void generate(const GenerationInput& g) {
        // The text the run generates, to memory, and where it stops.
        store::StringSink generated;
        std::optional<std::string> stoppedBy;
        std::optional<std::string> storeErrorPath;
        try {
            generator::writeConfig(g, paths_, generated);
        } catch (const store::StoreError& e) {
            stoppedBy = e.what();
            storeErrorPath = e.path();
        } catch (const generator::ConversionError& e) {
            stoppedBy = e.what();
        }

        if (storeErrorPath) {
            bool named = false;
            for (std::size_t s = 0; s < generator::kSectionCount; ++s)
                named = named || (g.ticked[s] && path(kSectionFile[s]) == *storeErrorPath &&
                                  model(kSectionFile[s]).kind != Kind::Bytes);
            check(named, "the run failed on a file that is fine or that it must not read");
        }

        // The run as the window starts it.
        FileState& temporary = model(WorkingFile::Temporary);
        std::vector<std::string> messages;
        std::optional<std::string> runStoppedBy;
        try {
            messages = generator::runGeneration(g, paths_);
        } catch (const store::StoreError& e) {
            runStoppedBy = e.what();
            if (temporary.kind == Kind::Folder) {
                check(e.path() == path(WorkingFile::Temporary), "an error names another file");
                return;
            }
        } catch (const generator::ConversionError& e) {
            runStoppedBy = e.what();
        }
        if (!messages.empty()) {
            check(messages == generator::checkHeader(g.header), "other check messages");
            check(!runStoppedBy, "the checks failed and the run went on");
            return; // nothing written: checkDisk compares every file with the model
        }
        check(temporary.kind != Kind::Folder, "the text was written over a folder");
        check(runStoppedBy == stoppedBy, "the run stopped otherwise than its text");
        temporary = {Kind::Bytes, generated.text()};
        check(onDisk(path(WorkingFile::Temporary)) == temporary,
              "\"Temporary.cpp\" holds other than the generated text");
        if (!stoppedBy)
            check(store::readTextLines(path(WorkingFile::Temporary)) ==
                      store::splitLines(generated.text()),
                  "the preview reads other lines than were generated");
    }

    // Compares the files on disk with the model: every file, or `touched` and
    // "Temporary.cpp" and those others whose inode, size or time shows a change. Reading
    // every file again after every operation would halve the speed of the run, and a write
    // that leaves all three alike (within one clock tick, at the same size) is rare.
    void checkDisk(std::optional<WorkingFile> touched = std::nullopt) {
        for (std::size_t i = 0; i < kFileCount; ++i) {
            const auto file = static_cast<WorkingFile>(i);
            const Status now = status(path(file));
            if (!touched || file == *touched || file == WorkingFile::Temporary || now != status_[i])
                if (onDisk(path(file)) != model_[i])
                    finding(std::string(store::kWorkingFiles[i].name) +
                            " holds other than it must");
            status_[i] = now;
        }
    }

    struct Status {
        ino_t inode = 0;
        off_t size = -1;
        std::int64_t changed = 0; // nanoseconds
        bool operator==(const Status&) const = default;
    };
    static Status status(const std::string& path) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0)
            return {};
        return {st.st_ino, st.st_size,
                std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec};
    }

    store::WorkingPaths paths_;
    InputReader& in_;
    GenerationInput input_;
    std::array<FileState, kFileCount> model_;
    std::array<Status, kFileCount> status_;
};

} // namespace

int recordFiles(const std::uint8_t* data, std::size_t size) {
    static const Scratch scratch;
    scratch.clear();
    InputReader in(data, size);
    Run run(scratch, in);
    run.generate();
    run.operations();
    run.close();
    return 0;
}

namespace {

// Writes inputs in the format above, for the seed corpus.
class SeedBuilder {
public:
    struct Field {
        std::string_view name;
        std::string text;        // a leading \xFF: a length byte of 255 over fewer characters
        std::uint8_t record = 0; // 255: every record
    };

    explicit SeedBuilder(std::uint8_t flags, std::string_view addonName = "TST_Pack",
                         std::string_view version = "1.75") {
        w_.u8(flags);
        for (std::string_view t :
             {std::string_view("Test pack"), addonName, std::string_view("TST_Car"),
              std::string_view(), std::string_view(), version, std::string_view("14/12/2024"),
              std::string_view("13:18:05")})
            w_.text(t);
    }

    SeedBuilder& absent() { return form(0); }
    SeedBuilder& folder() { return form(1); }
    SeedBuilder& raw(std::string_view bytes) {
        form(2).w_.u16(static_cast<std::uint16_t>(bytes.size())).bytes(bytes);
        return *this;
    }
    SeedBuilder& empty(int files = 1) {
        for (int f = 0; f < files; ++f)
            raw("");
        return *this;
    }
    SeedBuilder& records(const RecordLayout& layout, std::uint8_t count, std::uint16_t tail,
                         const std::vector<Field>& fields) {
        form(3).w_.u8(count).u16(tail).u8(static_cast<std::uint8_t>(fields.size()));
        for (const Field& f : fields) {
            const bool overlong = !f.text.empty() && f.text[0] == '\xFF';
            const std::string_view chars = std::string_view(f.text).substr(overlong ? 1 : 0);
            w_.u8(f.record).u8(static_cast<std::uint8_t>(*layout.indexOf(f.name)));
            w_.u8(overlong ? 255 : static_cast<std::uint8_t>(chars.size())).bytes(chars);
        }
        return *this;
    }

    SeedBuilder& op(Operation o, std::initializer_list<std::uint8_t> args = {},
                    WorkingFile file = WorkingFile::Sounds) {
        std::size_t at = 0;
        while (kRecordFiles[at] != file)
            ++at;
        w_.u8(static_cast<std::uint8_t>(o)).u8(static_cast<std::uint8_t>(at));
        for (const std::uint8_t a : args)
            w_.u8(a);
        return *this;
    }
    // The record that an overwrite or an append stores, after its other arguments.
    SeedBuilder& record(const RecordLayout& layout, const std::vector<Field>& fields) {
        w_.u8(static_cast<std::uint8_t>(fields.size()));
        for (const Field& f : fields)
            w_.u8(static_cast<std::uint8_t>(*layout.indexOf(f.name))).text(f.text).u8(0);
        return *this;
    }

    Seed seed(std::string name) const { return {std::move(name), w_.str()}; }

private:
    SeedBuilder& form(std::uint8_t f) {
        w_.u8(f);
        return *this;
    }

    InputWriter w_;
};

constexpr std::uint8_t kAllTicked = 0x7F; // every section and the #define block

} // namespace

std::vector<Seed> recordFilesSeeds() {
    using O = Operation;
    using W = WorkingFile;
    const RecordLayout& sound = store::TSoundRec();
    std::vector<Seed> seeds;

    seeds.push_back(
        SeedBuilder(kAllTicked).empty(7).op(O::Generate, {kAllTicked}).seed("fresh_files"));

    SeedBuilder sounds(kAllTicked);
    sounds.records(sound, 2, 0,
                   {{"EntryName", "Alarm1"},
                    {"InGameName", "Alarm"},
                    {"SoundLevel", "+0"},
                    {"FileName", "sound\\alarm.wss"},
                    {"EntryName", "Siren", 1},
                    {"FileName", "siren.wss", 1},
                    {"Titles", "\"Siren\"", 1}});
    sounds.records(
        sound, 1, 0,
        {{"EntryName", "Track1"}, {"InGameName", "Theme"}, {"FileName", "music\\theme.ogg"}});
    sounds.empty(5).op(O::ReadAll).op(O::ReadAt, {1}).op(O::ReadAt, {2});
    sounds.op(O::OverwriteAt, {0}).record(sound, {{"EntryName", "Bell"}, {"FileName", "b.wss"}});
    sounds.op(O::Append, {}, W::Music).record(sound, {{"EntryName", "Track2"}});
    sounds.op(O::DeleteAt, {0}).op(O::Count, {}, W::Music).op(O::Generate, {kAllTicked});
    seeds.push_back(sounds.seed("sounds_and_music"));

    // Two records of each other layout, and the start of a third.
    struct Kept {
        W file;
        const char* name;
        std::vector<SeedBuilder::Field> first, second;
    };
    const Kept kept[] = {
        {W::Weapons,
         "weapons",
         {{"EntryName", "TST_Gun"},
          {"EntryTypeText", "Rifle"},
          {"EntryType", "0"},
          {"Ammo", "TST_Bullet"},
          {"Count", "30"},
          {"Burst", "3"}},
         {{"EntryName", "TST_Launcher"}, {"EntryType", "4"}, {"Magazines", "\"TST_Rocket\""}}},
        {W::Ammo,
         "ammo",
         {{"EntryName", "TST_Bullet"},
          {"EntryTypeText", "Bullet"},
          {"EntryType", "0"},
          {"hit", "8"},
          {"simulation", "shotBullet"}},
         {{"EntryName", "TST_Rocket"}, {"EntryType", "2"}, {"maxSpeed", "200"}}},
        {W::Models,
         "models",
         {{"EntryName", "TST_Car"}, {"SectionsInherit", "Car"}, {"SectionName", "\"wheel\""}},
         {{"EntryName", "TST_Tank"}}},
        {W::Vehicles,
         "vehicles",
         {{"EntryName", "TST_Car"},
          {"Init", "hint \"in\""},
          {"EntryType", "1"},
          {"Armor", "30"},
          {"DisplayName", "\"Car\""},
          {"WeaponSlots", "0"}},
         {{"EntryName", "TST_Tank"}, {"EntryType", "0"}, {"Side", "TWest"}}},
    };
    for (const Kept& k : kept) {
        SeedBuilder b(kAllTicked);
        const RecordLayout& layout = store::spec(k.file).layout();
        std::vector<SeedBuilder::Field> fields = k.first;
        for (auto f : k.second) {
            f.record = 1;
            fields.push_back(f);
        }
        for (const auto& spec : store::kWorkingFiles)
            spec.file == k.file ? b.records(layout, 2, 100, fields) : b.empty();
        b.op(O::Generate, {kAllTicked}).op(O::Count, {}, k.file).op(O::ReadAt, {2}, k.file);
        b.op(O::Append, {}, k.file).record(layout, k.first);
        b.op(O::DeleteAt, {1}, k.file).op(O::ReadAll, {}, k.file).op(O::Generate, {kAllTicked});
        seeds.push_back(b.seed(std::string(k.name) + "_with_partial_record"));
    }

    SeedBuilder broken(kAllTicked);
    broken.absent().folder().raw("0123456789").folder().absent().folder().empty();
    for (W file : kRecordFiles) {
        broken.op(O::Count, {}, file).op(O::ReadAt, {0}, file).op(O::ReadAll, {}, file);
        broken.op(O::OverwriteAt, {0, 0}, file).op(O::Append, {0}, file);
        broken.op(O::DeleteAt, {0}, file);
    }
    broken.op(O::Generate, {kAllTicked}).op(O::CreateEmpty).op(O::CreateEmpty, {}, W::Music);
    broken.op(O::CreateAll);
    seeds.push_back(broken.seed("absent_files_and_folders"));

    SeedBuilder overlong(kAllTicked);
    overlong.records(sound, 1, 0, {{"EntryName", "\xFFshort"}, {"Titles", "\xFF"}}).empty();
    overlong.records(store::TWeaponRec(), 1, 0,
                     {{"EntryName", "TST_Gun"},
                      {"EntryType", std::string(1, '\xFF') + "12"},
                      {"Count", std::string(1, '\xFF') + "30"},
                      {"Reserved", "raw bytes"}});
    overlong.empty(4).op(O::ReadAll).op(O::ReadAll, {}, W::Weapons).op(O::Generate, {kAllTicked});
    seeds.push_back(overlong.seed("length_bytes_beyond_capacity"));

    seeds.push_back(SeedBuilder(kAllTicked, "", "")
                        .empty(3)
                        .raw("earlier text\r\n")
                        .empty(3)
                        .op(O::Generate, {kAllTicked})
                        .seed("header_checks_fail"));

    // Enough text to pass the writer's block size.
    const std::string full(255, 'x');
    seeds.push_back(SeedBuilder(kAllTicked)
                        .records(sound, 60, 0,
                                 {{"EntryName", full, 255},
                                  {"InGameName", full, 255},
                                  {"SoundLevel", full, 255},
                                  {"FileName", full, 255},
                                  {"Titles", full, 255}})
                        .empty(6)
                        .op(O::DeleteAt, {0})
                        .op(O::Generate, {kAllTicked})
                        .seed("many_long_sounds"));
    return seeds;
}

} // namespace quorvex::fuzz
