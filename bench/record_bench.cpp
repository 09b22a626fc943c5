// Record-file operations on files of sound records, each beside the raw system calls that
// do the same file steps.

#include "benches.h"
#include "fixtures.h"
#include "measure.h"

#include "store/record_file.h"
#include "store/record_layouts.h"

#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvex::bench {

namespace {
// A file of `count` identical records, so that a delete is undone by one append.
struct SoundFile {
    TempDir dir;
    std::string path = dir.file("CfgInfoTemp.DAT");
    // Members are built in declaration order: the folder, the path inside it, then the record file
    // on that path. This runs before the constructor body has written any bytes to the path.
    store::RecordFile file{path, store::TSoundRec()};
    store::Record record = fullRecord(store::TSoundRec(), 0);
    std::size_t count;

    explicit SoundFile(std::size_t n) : count(n) {
        // The whole content is joined in memory and written raw, so the setup does not go through
        // the record file's own append.
        std::string bytes;
        bytes.reserve(n * record.bytes().size());
        for (std::size_t i = 0; i < n; ++i)
            bytes += record.bytes();
        rawWrite(path, bytes, false);
    }
    // Byte offset of a record. at(count) is the length of the file as first written, which the
    // append case truncates back to.
    off_t at(std::size_t index) const { return static_cast<off_t>(index * record.bytes().size()); }
};

// The raw steps: open, take the size, then `step` on the descriptor, close.
template <class Step> void raw(const std::string& path, Step step) {
    // There is no O_CREAT, so the file must already exist.
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("open " + path);
    struct stat st {};
    ::fstat(fd, &st);
    step(fd, st.st_size);
    ::close(fd);
}

// Callers compare the byte count with a full record, so a short read or write throws just as an
// error does.
void check(bool done) {
    if (!done)
        throw std::runtime_error("a raw file step failed");
}

struct RecordOp {
    const char* name;
    int rounds;
    // Plain function pointers, so the lambdas in the table capture nothing and reach all they need
    // through the SoundFile.
    void (*figure)(SoundFile&);
    void (*reference)(SoundFile&);
    // Null where the operation leaves the file as it was.
    void (*restore)(SoundFile&); // untimed, after each of the two
};

const std::size_t kSize = store::TSoundRec().size();

const RecordOp kRecordOps[] = {
    {"read_last", 101, [](SoundFile& f) { f.file.readAt(f.count - 1); },
     [](SoundFile& f) {
         raw(f.path, [&](int fd, off_t) {
             std::string bytes(kSize, '\0');
             check(::pread(fd, bytes.data(), kSize, f.at(f.count - 1)) ==
                   static_cast<ssize_t>(kSize));
         });
     },
     nullptr},
    {"overwrite_last", 101, [](SoundFile& f) { f.file.overwriteAt(f.count - 1, f.record); },
     [](SoundFile& f) {
         raw(f.path, [&](int fd, off_t) {
             check(::pwrite(fd, f.record.bytes().data(), kSize, f.at(f.count - 1)) ==
                   static_cast<ssize_t>(kSize));
         });
     },
     nullptr},
    {"append", 101, [](SoundFile& f) { f.file.append(f.record); },
     [](SoundFile& f) {
         // The size taken at open is the append position, so the write lengthens the file by one
         // record.
         raw(f.path, [&](int fd, off_t size) {
             check(::pwrite(fd, f.record.bytes().data(), kSize, size) ==
                   static_cast<ssize_t>(kSize));
         });
     },
     [](SoundFile& f) { check(::truncate(f.path.c_str(), f.at(f.count)) == 0); }},
    {"delete_last", 101, [](SoundFile& f) { f.file.deleteAt(f.count - 1); },
     [](SoundFile& f) {
         raw(f.path, [&](int fd, off_t size) { check(::ftruncate(fd, size - kSize) == 0); });
     },
     [](SoundFile& f) { f.file.append(f.record); }},
    // Every record after the first moves down one place, one at a time.
    {"delete_first", 7, [](SoundFile& f) { f.file.deleteAt(0); },
     [](SoundFile& f) {
         raw(f.path, [&](int fd, off_t size) {
             const std::size_t n = static_cast<std::size_t>(size) / kSize;
             std::string bytes(kSize, '\0');
             // With 100 records this makes 99 read and write pairs, for k from 1 to 99, and the
             // file is then cut to 99 records. Going upward matters: each record is read before
             // its own place is overwritten.
             for (std::size_t k = 1; k < n; ++k) {
                 check(::pread(fd, bytes.data(), kSize, f.at(k)) == static_cast<ssize_t>(kSize));
                 check(::pwrite(fd, bytes.data(), kSize, f.at(k - 1)) ==
                       static_cast<ssize_t>(kSize));
             }
             check(::ftruncate(fd, f.at(n - 1)) == 0);
         });
     },
     [](SoundFile& f) { f.file.append(f.record); }},
    {"read_all", 15,
     [](SoundFile& f) {
         // The sum gives each record's text a use, and DoNotOptimize keeps the compiler from
         // dropping the work.
         std::size_t seen = 0;
         f.file.forEach([&](const store::Record& r) { seen += r.text(0).size(); });
         benchmark::DoNotOptimize(seen);
     },
     [](SoundFile& f) { rawReadAll(f.path); }, nullptr},
};

constexpr std::size_t kRecordCounts[] = {100, 10'000, 100'000};
} // namespace

void registerRecordBenchmarks() {
    for (std::size_t n : kRecordCounts) {
        for (const RecordOp& op : kRecordOps) {
            // Three sizes by six operations give 18 benchmarks, with names such as
            // records_append_10000.
            registerPair(std::string("records_") + op.name + "_" + std::to_string(n),
                         [n, &op](benchmark::State& state) {
                             // The body runs after the loop has moved on, so n is captured by
                             // value, while op refers to an element of the static table.
                             SoundFile f(n);
                             const auto run = [&f](void (*step)(SoundFile&),
                                                   void (*restore)(SoundFile&)) {
                                 // Only the step is timed. The restore follows at once, so
                                 // reference and figure each start from n records, whichever ran
                                 // before.
                                 const Sample s = timed([&] { step(f); });
                                 if (restore)
                                     restore(f);
                                 return s;
                             };
                             comparePair(
                                 state, op.rounds, [&] { return run(op.reference, op.restore); },
                                 [&] { return run(op.figure, op.restore); });
                         });
        }
    }
}

} // namespace quorvex::bench
