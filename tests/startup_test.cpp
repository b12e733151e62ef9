// Whether the program finds a display named before Qt starts: DISPLAY, WAYLAND_DISPLAY,
// QT_QPA_PLATFORM and Qt's -platform and -display arguments each count as one.
#include "platform/qt/cli/startup.h"

#include "platform/qt/cli/program.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "support/case_name.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace glyphdot {
namespace {

// Feeds DisplayMissing one environment and one argument list per case and compares its answer with
// the case's. The order here is shared: index k stands for the same variable in
// DisplayCase::variables and in saved_, so the three arrays must change together.
constexpr std::array<const char*, 3> kDisplayVariables = {"DISPLAY", "WAYLAND_DISPLAY",
                                                          "QT_QPA_PLATFORM"};

// Sets the three variables for one case, unset where a value is missing, and puts back
// whatever they held before when it goes.
class DisplayVariables {
public:
  // The environment belongs to the whole process, so a value left behind would reach the tests
  // that run later. Two of these objects alive at once must go in reverse order of making, or the
  // wrong values come back.
  explicit DisplayVariables(const std::array<std::optional<std::string>, 3>& values) {
    for (std::size_t k = 0; k < kDisplayVariables.size(); ++k) {
      const char* name = kDisplayVariables[k];
      // Must come before the variable is overwritten below. An unset variable leaves its slot
      // without a value, which the destructor reads as "unset it again".
      if (qEnvironmentVariableIsSet(name)) saved_[k] = qgetenv(name);
      // Tests whether there is a value, not whether it has text: "" sets the variable to an empty
      // string, while kUnset removes it.
      if (values[k]) {
        qputenv(name, QByteArray::fromStdString(*values[k]));
      } else {
        qunsetenv(name);
      }
    }
  }
  ~DisplayVariables() {
    for (std::size_t k = 0; k < kDisplayVariables.size(); ++k) {
      if (saved_[k]) {
        qputenv(kDisplayVariables[k], *saved_[k]);
      } else {
        qunsetenv(kDisplayVariables[k]);
      }
    }
  }
  // A copy would put the saved values back a second time, perhaps over a later change.
  DisplayVariables(const DisplayVariables&) = delete;
  DisplayVariables& operator=(const DisplayVariables&) = delete;

private:
  std::array<std::optional<QByteArray>, 3> saved_;
};

struct DisplayCase {
  // Becomes part of the test's name through CaseName, so it must be unique in the suite and hold
  // only letters, digits and underscores.
  const char* name;
  // GoogleTest finds this by argument lookup and shows the name instead of the struct's raw bytes.
  friend void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }
  std::array<std::optional<std::string>, 3> variables;  // DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM
  std::vector<std::string> arguments;                    // after the program's name
  // The answer expected of DisplayMissing: true when nothing names a display.
  bool missing;
};

class DisplayMissingTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayMissingTest, OnlyWhenNothingNamesOne) {
#if !defined(Q_OS_UNIX) || defined(Q_OS_DARWIN) || defined(Q_OS_ANDROID)
  // Returns from the test body, so the environment is left untouched here.
  GTEST_SKIP() << "a display is looked for on X11 and Wayland systems only";
#endif
  const DisplayCase& c = GetParam();
  // Needs a name: a temporary would restore the environment before DisplayMissing runs.
  const DisplayVariables variables(c.variables);
  std::vector<std::string> texts{"glyphdot"};
  texts.insert(texts.end(), c.arguments.begin(), c.arguments.end());
  std::vector<char*> argv;
  // Points into the strings of texts, so texts must be complete first; growing it later could
  // leave these pointers dangling.
  for (std::string& text : texts) argv.push_back(text.data());
  // Ends the list as main's argv does and is not counted: "-display", ":87" gives a count of 3 and
  // four pointers.
  argv.push_back(nullptr);
  EXPECT_EQ(DisplayMissing(static_cast<int>(texts.size()), argv.data()), c.missing);
}

const std::nullopt_t kUnset = std::nullopt;

// Each case that expects false has exactly one source naming a display, so no other can hide its
// failure.
INSTANTIATE_TEST_SUITE_P(
    Environments, DisplayMissingTest,
    ::testing::Values(
        DisplayCase{"NothingAtAll", {kUnset, kUnset, kUnset}, {}, true},
        DisplayCase{"AllSetButEmpty", {"", "", ""}, {}, true},
        DisplayCase{"Display", {":0", kUnset, kUnset}, {}, false},
        DisplayCase{"WaylandDisplay", {kUnset, "wayland-0", kUnset}, {}, false},
        DisplayCase{"QtPlatform", {kUnset, kUnset, "offscreen"}, {}, false},
        DisplayCase{"PlatformArgument", {kUnset, kUnset, kUnset}, {"-platform", "offscreen"}, false},
        DisplayCase{"PlatformArgumentWithTwoDashes", {kUnset, kUnset, kUnset}, {"--platform", "xcb"}, false},
        // Qt takes the name as the next argument only; the command line refuses these.
        DisplayCase{"PlatformArgumentWithEqualsIsNotQts", {kUnset, kUnset, kUnset}, {"-platform=offscreen"}, true},
        DisplayCase{"PlatformArgumentWithTwoDashesAndEqualsIsNotQts", {kUnset, kUnset, kUnset}, {"--platform=xcb"}, true},
        DisplayCase{"DisplayArgument", {kUnset, kUnset, kUnset}, {"-display", ":87"}, false},
        DisplayCase{"DisplayArgumentWithTwoDashes", {kUnset, kUnset, kUnset}, {"--display", ":87"}, false},
        DisplayCase{"DisplayArgumentBeforeAFolder", {kUnset, kUnset, kUnset}, {"-display", ":87", "GLYFS"}, false},
        DisplayCase{"DisplayArgumentWithoutItsName", {kUnset, kUnset, kUnset}, {"-display"}, true},
        DisplayCase{"DisplayWithEqualsIsNotQts", {kUnset, kUnset, kUnset}, {"--display=:87"}, true},
        DisplayCase{"AFolderNamedLikeTheOptionAfterTwoDashes", {kUnset, kUnset, kUnset}, {"--", "-display", ":87"}, true},
        DisplayCase{"PlatformArgumentAfterAFolder", {kUnset, kUnset, kUnset}, {"GLYFS", "-platform", "offscreen"}, false},
        DisplayCase{"PlatformThemeIsNoPlatform", {kUnset, kUnset, kUnset}, {"-platformtheme", "gtk3"}, true},
        DisplayCase{"PlatformNameAloneIsNoArgument", {kUnset, kUnset, kUnset}, {"offscreen"}, true}),
    testkit::CaseName());

// A standard stream closed by the caller (`2>&-`) is put back, on /dev/null, by the
// process's set-up: the next file the program opens does not become stderr, which would
// then receive its one-line reports (under X, the server's socket would).
struct ClosedStreamsCase {
  const char* name;
  friend void PrintTo(const ClosedStreamsCase& c, std::ostream* os) { *os << c.name; }
  std::vector<int> closed;
};

class PrepareProcessTest : public ::testing::TestWithParam<ClosedStreamsCase> {};

TEST_P(PrepareProcessTest, ReopensAClosedStreamOnDevNull) {
#ifndef Q_OS_UNIX
  GTEST_SKIP() << "descriptors are POSIX";
#else
  const ClosedStreamsCase& c = GetParam();
  // In a child, which may close its own streams: 0 when all is well, else what went wrong.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    for (const int fd : c.closed) close(fd);
    PrepareProcess();
    for (const int fd : c.closed) {
      if (fcntl(fd, F_GETFD) == -1) _exit(10 + fd);  // still closed
    }
    const int opened = open("/dev/null", O_RDONLY);
    _exit(opened > 2 ? 0 : 20 + opened);  // a file opened took a standard stream's number
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10 + a stream left closed, 20 + the number a file opened took";
#endif
}

INSTANTIATE_TEST_SUITE_P(Streams, PrepareProcessTest,
                         ::testing::Values(ClosedStreamsCase{"Stderr", {2}}, ClosedStreamsCase{"Stdout", {1}},
                                           ClosedStreamsCase{"Stdin", {0}},
                                           ClosedStreamsCase{"StdoutAndStderr", {1, 2}},
                                           ClosedStreamsCase{"AllThree", {0, 1, 2}}),
                         testkit::CaseName());

}  // namespace
}  // namespace glyphdot
