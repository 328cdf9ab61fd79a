// Message boxes and the file chooser: answers, the record of what was
// shown, and the checks on a chosen path.
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <fstream>

#include "HostFixture.h"
#include "host/host_test.h"
#include "host/shell_internal.h"

namespace {

using Dialogs = HeadlessHost;

// Unscripted, a box gives its first button unless the style makes the second one the default. A
// queued answer overrides this for one box.
TEST_F(Dialogs, MessageBoxAnswersItsDefaultButtonUnlessScripted)
{
    struct Case {
        uint32_t style;
        int answer;
    } cases[] = {
        {host::MB_OK, host::IDOK},
        {host::MB_OKCANCEL | host::MB_ICONSTOP, host::IDOK},
        {host::MB_YESNO, host::IDYES},
        {host::MB_YESNO | host::MB_DEFBUTTON2, host::IDNO},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::message_box(0, "text", "caption", c.style), c.answer) << c.style;
    host::test::push_message_box_answer(host::IDCANCEL);
    EXPECT_EQ(host::message_box(0, "asked", "Question", host::MB_OKCANCEL), host::IDCANCEL);
    const auto& shown = host::test::shown_boxes();
    // Four unscripted boxes and the scripted one: the record keeps them in order, so index 4 is
    // the last.
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[4].text, "asked");
    EXPECT_EQ(shown[4].caption, "Question");
    EXPECT_EQ(shown[4].style, host::MB_OKCANCEL);
    EXPECT_EQ(shown[4].answer, host::IDCANCEL);
}

// The line holds caption and text. The carriage return and the line feed each become a space,
// hence the two spaces, and the single byte E9 comes out as the UTF-8 pair C3 A9. An empty text
// still leaves its separator.
TEST_F(Dialogs, HeadlessEveryBoxIsOneLineOnStandardError)
{
    testing::internal::CaptureStderr();
    host::message_box(0, "Game cannot be loaded.\r\nAn asset file is missing.", "Warning", host::MB_ICONWARNING);
    host::message_box(0, "", "Caf\xe9", host::MB_YESNO);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vellquorrant: Warning: Game cannot be loaded.  An asset file is missing.\n"
              "vellquorrant: Caf\xc3\xa9: \n");
}

// A SIGTERM is kept for the window's close; meanwhile no dialog holds it up.
TEST_F(Dialogs, PendingTerminationClosesEveryBoxAndCancelsTheChooser)
{
    // A real file is queued as the answer, so the chooser would succeed if the signal did not
    // cancel it.
    const std::string path = vqtest::MakeTempDir("chosen") + "/level.puz";
    std::ofstream(path) << "x";
    host::test::push_file_dialog_answer(path);
    std::raise(SIGTERM);
    const struct {
        uint32_t style;
        int answer;  // the Escape rule
    } cases[] = {
        {host::MB_OK, host::IDOK},
        {host::MB_OKCANCEL, host::IDCANCEL},
        {host::MB_YESNO, host::IDNO},
    };
    for (const auto& c : cases) {
        // The queued OK must not be used: the OK/Cancel box still answers Cancel. A box with only
        // OK has no other answer to give.
        host::test::push_message_box_answer(host::IDOK);
        EXPECT_EQ(host::message_box(0, "text", "caption", c.style), c.answer) << c.style;
    }
    // Boxes closed by the signal are still recorded, but the cancelled chooser is not even counted
    // as shown.
    EXPECT_EQ(host::test::shown_boxes().size(), 3u);
    EXPECT_FALSE(host::file_dialog(0, false, {{"Puzzle", "*.puz"}}, 1, "", 0x1800).chosen);
    EXPECT_TRUE(host::test::file_dialogs_shown().empty());
    // The window is made after the signal, and still receives the close message: the request was
    // kept, not dropped.
    MakeWindow();
    host::Msg m;
    ASSERT_TRUE(host::peek_message(m, true));
    EXPECT_EQ(m.message, host::WM_CLOSE);
}

class FileDialog : public HeadlessHost {
protected:
    // Queues one answer and opens the chooser, which takes it; nullopt plays the user's cancel.
    // The flags decide how strictly the path is checked.
    host::FileDialogResult Choose(std::optional<std::string> answer, uint32_t flags = 0x1800)
    {
        host::test::push_file_dialog_answer(std::move(answer));
        return host::file_dialog(0, false, {{"Puzzle", "*.puz"}}, 1, "start.puz", flags);
    }
    // Each call makes the file in a temporary folder and gives it one byte, so the path passes the
    // checks for existence.
    std::string Existing(const std::string& name)
    {
        const std::string path = vqtest::MakeTempDir("chosen") + "/" + name;
        std::ofstream(path) << "x";
        return path;
    }
};

TEST_F(FileDialog, ChosenFileGivesItsNameAndExtensionOffsets)
{
    const std::string path = Existing("level.puz");
    const host::FileDialogResult r = Choose(path);
    ASSERT_TRUE(r.chosen);
    EXPECT_EQ(r.path, path);
    // The offsets count from the start of the path; the extension starts after its dot. Without an
    // extension the offset is 0.
    EXPECT_EQ(path.substr(r.name_offset), "level.puz");
    EXPECT_EQ(path.substr(r.ext_offset), "puz");
    EXPECT_EQ(Choose(Existing("noext")).ext_offset, 0);
    const auto& requests = host::test::file_dialogs_shown();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].initial_name, "start.puz");
    EXPECT_EQ(requests[0].flags, 0x1800u);
    EXPECT_TRUE(host::test::shown_boxes().empty());
}

TEST_F(FileDialog, CancelIsNotChosenAndShowsNothing)
{
    EXPECT_FALSE(Choose(std::nullopt).chosen);
    // Here nothing is queued at all, which has to end like a cancel instead of waiting for an
    // answer.
    EXPECT_FALSE(host::file_dialog(0, false, {}, 1, "", 0).chosen) << "no answer left is a cancel";
    EXPECT_TRUE(host::test::shown_boxes().empty());
}

TEST_F(FileDialog, UnusablePathIsACancelWithAWarning)
{
    const std::string dir = vqtest::MakeTempDir("long");
    // The folder, the slash and the filler make 1 + 255 = 256 bytes whatever the folder's length;
    // the other name is one byte shorter and is the longest accepted.
    const std::string tooLong = dir + "/" + std::string(255 - dir.size(), 'n');  // 256 bytes
    std::ofstream(tooLong) << "x";
    ASSERT_EQ(tooLong.size(), 256u);
    const std::string fits = dir + "/" + std::string(254 - dir.size(), 'f');  // 255 bytes
    std::ofstream(fits) << "x";
    // The same missing file is refused with 0x1800 but accepted when only its folder must exist;
    // with the folder missing too, it is refused again. A relative path, a control character and a
    // folder in place of a file are refused as well.
    struct Case {
        std::string path;
        uint32_t flags;
        bool chosen;
    } cases[] = {
        {tooLong, 0, false},
        {fits, 0x1800, true},
        {"relative.puz", 0, false},
        {Existing("ctl\tname.puz"), 0, false},
        {dir + "/missing.puz", 0x1800, false},
        {dir + "/missing.puz", host::OFN_PATHMUSTEXIST, true},
        {dir + "/nodir/missing.puz", host::OFN_PATHMUSTEXIST, false},
        {dir, 0x1800, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Counted before the call, so that each refusal must add exactly one box and each accepted
        // path none.
        const size_t boxes = host::test::shown_boxes().size();
        EXPECT_EQ(Choose(c.path, c.flags).chosen, c.chosen);
        const auto& shown = host::test::shown_boxes();
        ASSERT_EQ(shown.size(), boxes + (c.chosen ? 0 : 1));
        if (!c.chosen) {
            EXPECT_EQ(shown.back().caption, "Warning");
            // The mask leaves just the icon bits of the style, so the buttons do not matter here.
            EXPECT_EQ(shown.back().style & 0xF0, host::MB_ICONWARNING);
        }
    }
}

// A stand-in for zenity that records its arguments and its process id, and
// then runs the body.
class Chooser : public HeadlessHost {
protected:
    // Writes the script into a new folder, which dir_ then names, so Args and Ended speak of the
    // latest script. The arguments go to a file one per line, then the process id, then the body
    // runs. The folder's name stands in single quotes and must not contain one.
    std::string MakeScript(const std::string& body)
    {
        dir_ = vqtest::MakeTempDir("chooser");
        const std::string exe = dir_ + "/chooser";
        std::ofstream(exe) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << dir_ << "/args'\n"
                           << "echo $$ > '" << dir_ << "/pid'\n"
                           << body << "\n";
        // The stream above was closed at the end of its statement; a program file still open for
        // writing could not be started.
        chmod(exe.c_str(), 0700);
        return exe;
    }
    // Answers as told.
    std::string MakeProgram(const std::string& answer, int status)
    {
        // The answer is put between single quotes in the script, so it must not contain one
        // itself.
        return MakeScript("printf '%s\\n' '" + answer + "'\nexit " + std::to_string(status));
    }
    // Sends this process a SIGTERM, then answers late unless it is ended.
    std::string MakeTerminatedProgram(const std::string& late_answer)
    {
        // The parent of the script is the test process, so the signal arrives while the host waits
        // for the program. The five seconds leave time to end it; if it is not ended, the late
        // answer shows up as a wrong result.
        return MakeScript("kill -TERM $PPID\nsleep 5\nprintf '%s\\n' '" + late_answer + "'");
    }
    // The program has ended (and is reaped).
    bool Ended() const
    {
        std::ifstream in(dir_ + "/pid");
        pid_t pid = 0;
        in >> pid;
        // Signal 0 only asks whether the process exists. An ended child that nobody waited for
        // still exists, so ESRCH proves it was reaped too. A missing pid file leaves 0, which
        // counts as not ended.
        return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH;
    }
    std::vector<std::string> Args() const
    {
        std::vector<std::string> lines;
        std::ifstream in(dir_ + "/args");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::string dir_;
};

TEST_F(Chooser, GetsItsArgumentsAsAVectorAndItsAnswerIsThePath)
{
    host::FileDialogRequest request;
    // The names hold spaces, backquotes and a command substitution. They must reach the program
    // letter for letter, as they would not if a shell read the command line.
    request.filters = {{"All", "*.*"}, {"Puzzle $(touch x)", "*.puz;*.txt"}};
    // Counted from 1, so this picks the Puzzle filter, which is therefore passed first. Its
    // semicolons become spaces.
    request.filter_index = 2;
    request.initial_name = "a b;`c`.puz";
    const std::string exe = MakeProgram("/some/where/level.puz", 0);
    EXPECT_EQ(host::detail::run_chooser(exe, request), std::optional<std::string>("/some/where/level.puz"));
    const std::vector<std::string> expected = {"--file-selection", "--title=Open", "--filename=a b;`c`.puz",
                                               "--file-filter=Puzzle $(touch x) | *.puz *.txt",
                                               "--file-filter=All | *.*"};
    EXPECT_EQ(Args(), expected);
    EXPECT_NE(access((dir_ + "/x").c_str(), F_OK), 0);
}

TEST_F(Chooser, CancelOrFailureIsNoPath)
{
    host::FileDialogRequest request;
    // The program prints a path but exits with 1: the status decides and the output is ignored.
    EXPECT_EQ(host::detail::run_chooser(MakeProgram("/ignored", 1), request), std::nullopt);
    EXPECT_EQ(host::detail::run_chooser(dir_ + "/not-there", request), std::nullopt);
}

TEST_F(Chooser, TerminationEndsTheProgramAndIsACancel)
{
    host::FileDialogRequest request;
    // The wait ends with the signal, and the program is ended and reaped before the call returns.
    EXPECT_EQ(host::detail::run_chooser(MakeTerminatedProgram("/late/level.puz"), request), std::nullopt);
    EXPECT_TRUE(Ended());
}

host::detail::MessageBoxSpec YesNoBox()
{
    host::detail::MessageBoxSpec spec;
    spec.text = "Quit? $(touch x) <b>";
    spec.caption = "Question";
    spec.icon = 2;
    spec.buttons[0] = {host::IDYES, "Yes"};
    spec.buttons[1] = {host::IDNO, "No"};
    spec.button_count = 2;
    // Return and Escape both mean No, the second button; that is why --default-cancel is expected,
    // and why a closed box answers No.
    spec.return_id = host::IDNO;
    spec.escape_id = host::IDNO;
    return spec;
}

using Box = Chooser;

TEST_F(Box, GetsItsArgumentsAsAVector)
{
    // Exit status 0 is the first button. The 77 is the owner window: it adds --attach and --modal,
    // which the box without an owner below does not have.
    EXPECT_EQ(host::detail::run_box(MakeProgram("", 0), YesNoBox(), 77), host::IDYES);
    const std::vector<std::string> question = {"--question", "--title=Question", "--text=Quit? $(touch x) <b>",
                                               "--no-markup", "--ok-label=Yes", "--cancel-label=No",
                                               "--default-cancel", "--icon-name=dialog-warning", "--attach=77",
                                               "--modal"};
    EXPECT_EQ(Args(), question);
    EXPECT_NE(access((dir_ + "/x").c_str(), F_OK), 0);
    host::detail::MessageBoxSpec ok;
    ok.text = "Done.";
    ok.caption = "Message";
    ok.buttons[0] = {host::IDOK, "OK"};
    ok.button_count = 1;
    ok.return_id = ok.escape_id = host::IDOK;
    // With a single button, status 1 means the box was closed, and the answer is the Escape one,
    // again OK.
    EXPECT_EQ(host::detail::run_box(MakeProgram("", 1), ok, 0), host::IDOK);
    const std::vector<std::string> info = {"--info", "--title=Message", "--text=Done.", "--no-markup", "--ok-label=OK"};
    EXPECT_EQ(Args(), info);
}

TEST_F(Box, ExitStatusIsTheButtonAndFailureIsNoAnswer)
{
    const struct {
        int status;
        // -1 tells the caller that no box was answered, which differs from a No: statuses other
        // than 0 and 1 give it, and so does a program that cannot be started.
        int answer;
    } cases[] = {{0, host::IDYES}, {1, host::IDNO}, {5, -1}, {255, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(host::detail::run_box(MakeProgram("", c.status), YesNoBox(), 0), c.answer) << c.status;
    EXPECT_EQ(host::detail::run_box(dir_ + "/not-there", YesNoBox(), 0), -1);
}

TEST_F(Box, TerminationClosesTheBox)
{
    // Left to finish, the script would exit with 0 and so answer Yes; No shows that the signal
    // closed the box first.
    EXPECT_EQ(host::detail::run_box(MakeTerminatedProgram(""), YesNoBox(), 0), host::IDNO);
    EXPECT_TRUE(Ended());
}

}  // namespace
