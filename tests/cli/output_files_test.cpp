// The files a run writes, through the real program: what may stand where an output goes, what
// is on disk afterwards and with which mode, and that a run that fails writes none of them.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cli/run_outputs.hpp"
#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

namespace fs = std::filesystem;
using testing_support::read_whole_file;
using testing_support::TempDirectory;

// Runs the built program in scratch folders and checks what its output options leave on disk. A
// row of out_cases() may first put something where the output goes; OutKindTest then runs the
// program on a copy of the sample plant and compares the exit status, the message and the state
// that on_disk() reports. The modes are predictable because run_in() fixes the umask: a new file
// gets 0640, while a replaced one keeps its own mode. FailedRun uses the same helpers for runs
// that must write nothing, and the last two tests call RunOutputs and outputs_problem() directly,
// without a process.
const std::string SAMPLE_PLANT = std::string(HEATBAL_SOURCE_DIR) + "/hb.scr";

// The status is the exit code, or -1 when the shell did not exit normally. The tests expect 0, 1
// or 2, so a run killed by the time limit matches none of them.
struct ProcessRun {
  int status;
  std::string out;
  std::string err;
};

// Makes one shell word of any text. Within single quotes only the quote itself is special, so it
// is closed, escaped and opened again: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
  std::string result = "'";
  for (char ch : text) result += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return result + "'";
}

// The real program in `folder` (its working directory) with the umask 027, standard input
// empty, the outputs captured beside the folder.
ProcessRun run_in(const fs::path& folder, const std::vector<std::string>& args,
                  const std::string& environment = "") {
  // A folder of its own for the captured streams: inside the tested folder they would show up in
  // names_in() and spoil the comparisons of its entries.
  const TempDirectory streams;
  // The umask turns the usual 0666 of a new file into 0640. The environment text lands among the
  // arguments of env, so it has to be a NAME=value already quoted for the shell, or empty.
  std::string command = "cd " + quoted(folder.string()) +
                        " && umask 027 && timeout -s KILL 20 env -u TERM " + environment + " " +
                        quoted(HEATBAL_BINARY);
  for (const auto& arg : args) command += ' ' + quoted(arg);
  // With standard input at /dev/null a prompt meets the end of input at once and does not wait for
  // a person.
  command += " </dev/null >" + quoted((streams.path() / "out").string()) + " 2>" +
             quoted((streams.path() / "err").string());
  const int raw = std::system(command.c_str());
  // std::system returns a wait status, not the exit code, so it has to be unpacked. The streams
  // are read into strings here, before their folder is removed at the end of the function.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, streams.read_file("out"),
          streams.read_file("err")};
}

// What stands at a path, as the table below says it: "absent", "regular 0640", "link to
// regular 0600", "dangling link", "FIFO", "directory", "character device".
std::string on_disk(const fs::path& path) {
  // lstat describes the link itself and does not follow it, so a link to nothing still counts as
  // present.
  struct stat own {};
  if (::lstat(path.c_str(), &own) != 0) return "absent";
  const auto kind = [](const struct stat& file) -> std::string {
    // The mask leaves twelve permission bits, at most four octal digits, so the text and its end
    // fit in 8 bytes: a file mode of 0100640 becomes "0640".
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(file.st_mode & 07777));
    if (S_ISREG(file.st_mode)) return std::string("regular ") + mode;
    if (S_ISFIFO(file.st_mode)) return "FIFO";
    if (S_ISDIR(file.st_mode)) return "directory";
    if (S_ISCHR(file.st_mode)) return "character device";
    return "other";
  };
  if (!S_ISLNK(own.st_mode)) return kind(own);
  struct stat target {};
  // stat follows the link; when it fails after lstat succeeded, the link is reported as dangling.
  if (::stat(path.c_str(), &target) != 0) return "dangling link";
  return "link to " + kind(target);
}

// Recognizes SVG only, so a row that expects Content::drawing has to name an .svg file.
bool is_drawing(const std::string& bytes) {
  return bytes.find("<svg") != std::string::npos;
}

// Names in the folder: no temporary file may be left behind.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory is listed in no particular order; sorting lets two listings be compared as
  // vectors.
  std::sort(names.begin(), names.end());
  return names;
}

// What the output must hold after the run: its earlier bytes in a folder with the same names, an
// SVG drawing, or the text of a saved plant.
enum class Content { untouched, drawing, saved_plant };

// One row of the table: prepare and args set up and start the run, the remaining fields say what
// must be true afterwards.
struct OutCase {
  const char* name;
  // Makes what stands in the folder before the run; returns false when the system does not
  // let the test make it.
  std::function<bool(const fs::path& folder)> prepare;
  std::vector<std::string> args;  // after --report plant.scr unless they give --report
  int status;
  // Compared with the beginning of standard error, so the text has to start with the option that
  // is refused.
  std::string message;  // a part of standard error; empty: standard error is empty
  // Not always the name given to the option: when that is a link, the row may check the file
  // behind it, as LinkToFifo and TheScreenFileByALink do.
  std::string out;      // the file whose state is checked
  std::string after;    // on_disk(out) after the run
  Content content;
};

// Common Linux file systems allow 255 bytes in a name, which leaves 5 here. A temporary name made
// by adding more than that to the output's name would be refused.
const std::string LONG_NAME = std::string(246, 'd') + ".svg";  // 250 bytes
// The same length without an extension, which --save accepts.
const std::string LONG_SAVE = std::string(250, 's');

// Returns true because false would skip the test.
bool no_preparation(const fs::path&) {
  return true;
}

void write(const fs::path& file, const std::string& bytes, fs::perms perms) {
  std::FILE* stream = std::fopen(file.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
  std::fclose(stream);
  // Set explicitly after writing, so the mode does not depend on the umask of the test process.
  fs::permissions(file, perms);
}

// 0644, a mode the program's umask would not give a new file; finding it after a run shows that
// the mode was kept.
constexpr fs::perms RW_R =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
// 0600, for files that nobody but the owner may read, before the run and after it.
constexpr fs::perms RW = fs::perms::owner_read | fs::perms::owner_write;

std::vector<OutCase> out_cases() {
  // The full wording is checked in the DeviceNode row alone; the other rows stop after naming what
  // stands in the way.
  const std::string not_regular = "an output goes only to a regular file or where none is";
  return {
      {"Absent",
       no_preparation,
       {"--diagram", "new.svg"},
       0,
       "",
       "new.svg",
       "regular 0640",
       Content::drawing},
      {"Regular",
       [](const fs::path& f) {
         write(f / "old.svg", "old", RW_R);
         return true;
       },
       {"--diagram", "old.svg"},
       0,
       "",
       "old.svg",
       "regular 0644",
       Content::drawing},
      {"Regular0600",
       [](const fs::path& f) {
         // Replacing a private file must not open it to the group, as the 0640 of a new file
         // would.
         write(f / "private.scr", "old", RW);
         return true;
       },
       {"--save", "private.scr", "--set", "11=400"},
       0,
       "",
       "private.scr",
       "regular 0600",
       Content::saved_plant},
      {"LinkToRegular",
       [](const fs::path& f) {
         // The output goes through the link: the link stays a link, and its target receives the
         // drawing and keeps 0600.
         write(f / "target.svg", "old", RW);
         fs::create_symlink("target.svg", f / "link.svg");
         return true;
       },
       {"--ts-chart", "link.svg"},
       0,
       "",
       "link.svg",
       "link to regular 0600",
       Content::drawing},
      {"DanglingLink",
       [](const fs::path& f) {
         fs::create_symlink("nowhere.svg", f / "dangling.svg");
         return true;
       },
       {"--diagram", "dangling.svg"},
       2,
       "--diagram: dangling.svg is a symbolic link to nothing",
       "dangling.svg",
       "dangling link",
       Content::untouched},
      {"DeviceNode",
       [](const fs::path& f) {
         // Makes a second null device. Creating device nodes usually needs privileges; without
         // them mknod fails, false is returned and the row is skipped.
         return ::mknod((f / "null.scr").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
       },
       {"--save", "null.scr"},
       2,
       "--save: null.scr is a character device; " + not_regular,
       "null.scr",
       "character device",
       Content::untouched},
      {"Fifo",
       [](const fs::path& f) { return ::mkfifo((f / "pipe.png").c_str(), 0644) == 0; },
       {"--hs-chart", "pipe.png"},
       2,
       "--hs-chart: pipe.png is a FIFO",
       "pipe.png",
       "FIFO",
       Content::untouched},
      {"LinkToFifo",
       [](const fs::path& f) {
         // The link is made before its target exists, which is allowed; the FIFO is there by the
         // time the program runs.
         fs::create_symlink("pipe", f / "pipe.svg");
         return ::mkfifo((f / "pipe").c_str(), 0644) == 0;
       },
       {"--diagram", "pipe.svg"},
       2,
       "--diagram: pipe.svg is a symbolic link to a FIFO",
       "pipe",
       "FIFO",
       Content::untouched},
      {"Directory",
       [](const fs::path& f) { return fs::create_directory(f / "folder.pdf"); },
       {"--diagram", "folder.pdf"},
       2,
       "--diagram: folder.pdf is a directory",
       "folder.pdf",
       "directory",
       Content::untouched},
      {"TheScreenFileItself",
       [](const fs::path& f) {
         // The screen file gets a drawing's extension here, since --diagram would otherwise refuse
         // the name before comparing the files. The expected 0644 is the sample file's own mode,
         // which copy_file carries over.
         fs::copy_file(SAMPLE_PLANT, f / "plant.svg");
         return true;
       },
       {"--report", "plant.svg", "--diagram", "plant.svg"},
       2,
       "--diagram: plant.svg is the screen file",
       "plant.svg",
       "regular 0644",
       Content::untouched},
      {"TheScreenFileByALink",
       [](const fs::path& f) {
         // plant.scr is already in the folder, because the test copies it there before calling
         // prepare.
         fs::create_symlink("plant.scr", f / "alias.scr");
         return true;
       },
       {"--save", "alias.scr"},
       2,
       "--save: alias.scr is the screen file",
       "plant.scr",
       "regular 0644",
       Content::untouched},
      {"TheScreenFileOfASweep",
       [](const fs::path& f) {
         fs::copy_file(SAMPLE_PLANT, f / "plant.png");
         return true;
       },
       {"--report", "plant.png", "--sweep", "11=300:400:3", "--sweep-chart", "plant.png"},
       2,
       "--sweep-chart: plant.png is the screen file",
       "plant.png",
       "regular 0644",
       Content::untouched},
      {"TheWorkbookOnTheScreenFile",
       no_preparation,
       {"--sweep", "11=300:400:3", "--format", "xlsx", "--output", "plant.scr"},
       2,
       "--output: plant.scr is the screen file",
       "plant.scr",
       "regular 0644",
       Content::untouched},
      {"TheWorkbookOnThePlantFile",
       [](const fs::path& f) {
         // A TOML plant instead of a screen file, so the message has to say "the plant file".
         fs::copy_file(std::string(HEATBAL_SOURCE_DIR) + "/examples/seven-heaters.toml",
                       f / "plant.toml");
         return true;
       },
       {"--report", "plant.toml", "--sweep", "heater.3.ttd=2:4:2", "--format", "xlsx", "--output",
        "plant.toml"},
       2,
       "--output: plant.toml is the plant file",
       "plant.toml",
       "regular 0644",
       Content::untouched},
      {"TheWorkbookOnAFifo",
       [](const fs::path& f) { return ::mkfifo((f / "rows.xlsx").c_str(), 0644) == 0; },
       {"--sweep", "11=300:400:3", "--format", "xlsx", "--output", "rows.xlsx"},
       2,
       "--output: rows.xlsx is a FIFO",
       "rows.xlsx",
       "FIFO",
       Content::untouched},
      {"TwoOptionsNamingOneFile",
       no_preparation,
       {"--diagram", "a.svg", "--ts-chart", "./a.svg"},
       2,
       "--ts-chart: ./a.svg is also the file of --diagram",
       "a.svg",
       "absent",
       Content::untouched},
      {"SaveAndDiagramOnOneFile",
       [](const fs::path& f) {
         write(f / "x.png", "old", RW_R);
         // Two names for one file with nothing in the paths to show it: only the identity of the
         // file itself reveals the clash.
         fs::create_hard_link(f / "x.png", f / "y.png");
         return true;
       },
       {"--save", "x.png", "--diagram", "y.png"},
       2,
       "--diagram: y.png is also the file of --save",
       "x.png",
       "regular 0644",
       Content::untouched},
      {"A250ByteName",
       no_preparation,
       {"--diagram", LONG_NAME},
       0,
       "",
       LONG_NAME,
       "regular 0640",
       Content::drawing},
      {"A250ByteSave",
       no_preparation,
       {"--save", LONG_SAVE},
       0,
       "",
       LONG_SAVE,
       "regular 0640",
       Content::saved_plant},
  };
}

class OutKindTest : public testing::TestWithParam<OutCase> {};

// GoogleTest prints a parameter through this function when a test fails. It is found by the type
// of its argument, so it has to stay in the namespace of OutCase.
void PrintTo(const OutCase& c, std::ostream* os) {
  *os << c.name;
}

TEST_P(OutKindTest, StatusMessageAndWhatIsOnDisk) {
  const OutCase& c = GetParam();
  const TempDirectory folder;
  fs::copy_file(SAMPLE_PLANT, folder.path() / "plant.scr");
  if (!c.prepare(folder.path())) GTEST_SKIP() << "the system does not let the test make it";
  // Taken after prepare and before the run. Anything but a regular file gives an empty text and is
  // not opened.
  const std::string before =
      fs::is_regular_file(folder.path() / c.out) ? read_whole_file(folder.path() / c.out) : "";
  const std::vector<std::string> names_before = names_in(folder.path());

  std::vector<std::string> args;
  // A row that names its own plant has to put --report first, as no other position is looked at;
  // args must not be empty.
  if (c.args.front() != "--report") args = {"--report", "plant.scr"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const ProcessRun run = run_in(folder.path(), args);

  EXPECT_EQ(run.status, c.status) << run.err;
  if (c.message.empty()) {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_TRUE(run.err.starts_with(c.message)) << run.err;
    // A refused run prints no report either, so the problem is noticed before anything reaches
    // standard output.
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(on_disk(folder.path() / c.out), c.after);
  const fs::path out = folder.path() / c.out;
  switch (c.content) {
    case Content::untouched:
      // Opening a FIFO that nobody writes to would block the test, so only a regular file is read
      // again.
      if (fs::is_regular_file(out)) {
        EXPECT_EQ(read_whole_file(out), before);
      }
      EXPECT_EQ(names_in(folder.path()), names_before);
      break;
    case Content::drawing:
      EXPECT_TRUE(is_drawing(read_whole_file(out)));
      break;
    case Content::saved_plant:
      EXPECT_NE(read_whole_file(out).find("Heater 1 pressure"), std::string::npos);
      break;
  }
  // No temporary file stays.
  for (const std::string& name : names_in(folder.path())) {
    // Needed for the runs that succeed: their folder gains a file, so it is not compared with the
    // earlier listing.
    EXPECT_FALSE(name.starts_with(".heatbal-")) << name;
  }
}

// The row names become parts of the test names, so they have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Outs, OutKindTest, testing::ValuesIn(out_cases()),
                         [](const testing::TestParamInfo<OutCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

// A run that fails for any reason writes none of its outputs: the old --save file keeps its
// content, no drawing appears.
TEST(FailedRun, WritesNoOutput) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool without_fonts;  // fontconfig finds no font: the PNG diagram cannot be drawn
  };
  const Case cases[] = {
      {"calculation error", {"--set", "9=0"}, false},
      {"strict with a warning", {"--set", "7=1.5", "--strict"}, false},
      {"strict after the optimizer", {"--set", "7=1.5", "--strict", "--optimize"}, false},
      {"a drawing that fails", {}, true},
      {"an output folder that is missing", {"--hs-chart", "missing/chart.svg"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDirectory folder;
    fs::copy_file(SAMPLE_PLANT, folder.path() / "plant.scr");
    // An existing file with known content: a plant saved too early would replace "old" and be
    // noticed below.
    write(folder.path() / "saved.scr", "old", RW_R);
    write(folder.path() / "empty-fonts.conf",
          "<?xml version=\"1.0\"?><fontconfig><dir>/nonexistent</dir>"
          "<cachedir>/nonexistent/cache</cachedir></fontconfig>\n",
          RW_R);
    // Each row asks for a saved plant and a drawing; its own arguments then make the run fail.
    std::vector<std::string> args = {"--report",  "plant.scr", "--save",
                                     "saved.scr", "--diagram", "plant.png"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessRun run = run_in(
        folder.path(), args,
        c.without_fonts ? "FONTCONFIG_FILE=" + quoted((folder.path() / "empty-fonts.conf").string())
                        : "");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "");
    // This holds for the missing chart folder too, although --save comes early in the order of
    // writing: the run has to find the problem before it writes the first file.
    EXPECT_EQ(read_whole_file(folder.path() / "saved.scr"), "old");
    // The exact listing rules out a drawing, a temporary file and a newly made "missing" folder at
    // once. The font file is written in all rows, used or not, so that one list fits them all.
    EXPECT_EQ(names_in(folder.path()),
              (std::vector<std::string>{"empty-fonts.conf", "plant.scr", "saved.scr"}));
  }
}

// When one output cannot be written, the ones before it in the fixed order stay written and the
// message names them; the rest are not tried.
TEST(RunOutputs, AFailureNamesTheFilesWrittenBeforeIt) {
  const TempDirectory folder;
  const std::string saved = (folder.path() / "saved.scr").string();
  // The folder "gone" is never made, so this output, the middle one of three, fails.
  const std::string diagram = (folder.path() / "gone" / "plant.svg").string();
  const std::string chart = (folder.path() / "ts.svg").string();
  RunOutputs outputs;
  // Added out of order: the table's order decides.
  outputs.add("--ts-chart", chart, "chart");
  outputs.add("--diagram", diagram, "diagram");
  outputs.add("--save", saved, "plant");
  EXPECT_EQ(outputs.write(),
            "cannot write " + diagram + ": No such file or directory (written: " + saved + ")");
  EXPECT_EQ(read_whole_file(saved), "plant");
  // The chart's folder exists and would have accepted the file; it is absent because writing
  // stopped at the diagram.
  EXPECT_FALSE(fs::exists(chart));

  // With nothing written before the failure, the message says so and does not show an empty list.
  RunOutputs first_fails;
  first_fails.add("--diagram", diagram, "diagram");
  EXPECT_EQ(first_fails.write(),
            "cannot write " + diagram + ": No such file or directory (no file written)");
}

// The case file is an input like the screen file.
TEST(OutputsProblem, NamesTheInputOrOutputAnOutputWouldReplace) {
  const TempDirectory folder;
  const std::string cases = folder.write_file("cases.csv", "11\n300\n").string();
  const std::string plant = folder.write_file("plant.scr", "x").string();
  // The first text of each pair is the name the message uses for the file.
  const std::vector<NamedFile> inputs = {{"the screen file", plant}, {"the case file", cases}};
  EXPECT_EQ(
      outputs_problem(inputs, {{"--sweep-chart", cases}}),
      "--sweep-chart: " + cases + " is the case file; an output never replaces what the run reads");
  // Neither file exists yet, so there is no file identity to compare; the two spellings have to be
  // recognized as one path despite the extra ".".
  EXPECT_EQ(outputs_problem(inputs, {{"--save", (folder.path() / "new.scr").string()},
                                     {"--diagram", (folder.path() / "." / "new.scr").string()}}),
            "--diagram: " + (folder.path() / "." / "new.scr").string() +
                " is also the file of --save; every output needs a file of its own");
  // Different names that do not exist yet are no problem, and std::nullopt says so.
  EXPECT_EQ(outputs_problem(inputs, {{"--save", (folder.path() / "new.scr").string()},
                                     {"--diagram", (folder.path() / "new.svg").string()}}),
            std::nullopt);
}

}  // namespace
}  // namespace heatbal
