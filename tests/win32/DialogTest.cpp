// The message box and the open-file dialog over the headless host.
#include <cstring>
#include <fstream>

#include "Win32Fixture.h"
#include "host/host_test.h"
#include "win32/MFileSpec.h"
#include "win32/MMessageDialog.h"
#include "win32/MOpenDialog.h"

namespace {

using MessageDialog = Win32Host;

// Without any setter the style is the task-modal bit alone, with no icon or button bits, and the
// host answers with the only button, OK. The result field already reads 1 before the box is shown.
TEST_F(MessageDialog, WithoutSettersIsAnOkBoxCaptionedMessage)
{
    MMessageDialog box;
    EXPECT_EQ(box.nResult, 1);
    EXPECT_EQ(box.Show(0), host::IDOK);
    const auto& shown = host::test::shown_boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Message");
    EXPECT_EQ(shown[0].text, "");
    EXPECT_EQ(shown[0].style, host::MB_TASKMODAL);
}

// The expected styles are sums of Win32 bits. 0x2031 is task modal 0x2000, the warning icon 0x30
// and OK/Cancel 0x1. 0x2144 is 0x2000, the information icon 0x40, Yes/No 0x4 and 0x100, which
// makes the second button the default; hence that case is answered with No.
TEST_F(MessageDialog, IconsAndButtonsAccumulateAndUnknownKindsChangeNothing)
{
    struct Case {
        int icon, buttons;
        uint32_t style;
        int answer;  // the default button
    } cases[] = {
        {MSGICON_STOP, MSGBUTTONS_OK, 0x2010, host::IDOK},
        {MSGICON_WARNING, MSGBUTTONS_OKCANCEL, 0x2031, host::IDOK},
        {MSGICON_INFO, MSGBUTTONS_YESNO, 0x2144, host::IDNO},
    };
    for (const Case& c : cases) {
        MMessageDialog box;
        EXPECT_EQ(box.SetIcon(c.icon), MRES_OK);
        EXPECT_EQ(box.SetButtons(c.buttons), MRES_OK);
        // The refused kinds are tried after the valid ones and before the style is compared, so a
        // setter that cleared or added bits on failure would show up there.
        EXPECT_EQ(box.SetIcon(4), MERR_DIALOG);
        EXPECT_EQ(box.SetButtons(0), MERR_DIALOG);
        EXPECT_EQ(box.dwStyle, c.style);
        EXPECT_EQ(box.Show(0), c.answer);
        EXPECT_EQ(box.nResult, c.answer);
    }
    // Icon bits are combined, not replaced: 0x2000 with 0x10 and then 0x40 gives 0x2050.
    MMessageDialog twice;
    twice.SetIcon(MSGICON_STOP);
    twice.SetIcon(MSGICON_INFO);
    EXPECT_EQ(twice.dwStyle, 0x2050u);
}

TEST_F(MessageDialog, ScriptedAnswerIsStored)
{
    MMessageDialog box;
    box.SetButtons(MSGBUTTONS_YESNO);
    // The answer must be queued before Show asks for it. Yes is chosen because an unscripted
    // Yes/No box answers No, so the result can only come from the script.
    host::test::push_message_box_answer(host::IDYES);
    EXPECT_EQ(box.Show(0), host::IDYES);
    EXPECT_EQ(box.nResult, host::IDYES);
}

TEST_F(MessageDialog, TextsAreCutToTheirBuffers)
{
    MMessageDialog box;
    // Longer texts still report success; 600 characters become 511 and a terminator, and the
    // caption below is cut to 63 in the same way.
    EXPECT_EQ(box.SetText(std::string(600, 't').c_str()), MRES_OK);
    EXPECT_EQ(std::string(box.szText), std::string(511, 't'));
    EXPECT_EQ(box.SetCaption(std::string(100, 'c').c_str()), MRES_OK);
    EXPECT_EQ(std::string(box.szCaption), std::string(63, 'c'));
}

TEST_F(MessageDialog, TextFromResource)
{
    MMessageDialog box;
    EXPECT_EQ(box.SetTextFromResource(1), MRES_OK);
    EXPECT_STREQ(box.szText, "Vellquorrant");
    // Replaces the text loaded from resource 1, so that the failed load of resource 99 is seen to
    // leave the current text alone.
    box.SetText("kept");
    EXPECT_EQ(box.SetTextFromResource(99), MERR_DIALOG);
    EXPECT_STREQ(box.szText, "kept");
}

class OpenDialog : public Win32Host {
protected:
    // Creates a real file for the dialog to choose, as a path to a missing file is refused. The
    // temporary stream is closed at the end of its statement, before the path is returned.
    std::string Existing(const std::string& name)
    {
        const std::string path = vqtest::MakeTempDir("open") + "/" + name;
        std::ofstream(path) << "x";
        return path;
    }
    // Queues the host's answer first, because Show uses it up at once. An empty optional stands
    // for the user cancelling.
    int ShowWith(MOpenDialog& dialog, std::optional<std::string> answer)
    {
        host::test::push_file_dialog_answer(std::move(answer));
        return dialog.Show(0);
    }
};

TEST_F(OpenDialog, FilterResourceSplitsIntoItsPair)
{
    MOpenDialog dialog;
    ASSERT_EQ(dialog.SetFilterFromResource(2), MRES_OK);
    // The filter contains null characters, so it is compared by length: 6 for the name, 5 for the
    // pattern and 3 nulls make 14.
    EXPECT_EQ(std::string(dialog.szFilter, 14), std::string("Puzzle\0*.puz\0\0", 14));
    // Even a cancelled dialog is recorded by the host, which is enough to examine the request.
    ShowWith(dialog, std::nullopt);
    const auto& request = host::test::file_dialogs_shown().back();
    const std::vector<host::FileFilter> expected = {{"Puzzle", "*.puz"}};
    EXPECT_EQ(request.filters, expected);
    EXPECT_EQ(request.filter_index, 1);
    // 0x1000 demands an existing file and 0x800 an existing path; the save dialog in the next test
    // carries only 0x800.
    EXPECT_EQ(request.flags, 0x1800u);
    EXPECT_FALSE(request.save);
    EXPECT_EQ(dialog.SetFilterFromResource(99), MERR_DIALOG);
}

// Whatever character ends the text acts as the separator, so '|' and ';' work alike. A name
// without a pattern, as in "Odd|", yields no pair.
TEST_F(OpenDialog, FiltersSplitAtTheirLastCharacterWithinTheirBuffer)
{
    struct Case {
        std::string text;
        std::vector<host::FileFilter> pairs;
    } cases[] = {
        {"Asset files|*.mm|", {{"Asset files", "*.mm"}}},
        {"A;*.a;B;*.b;", {{"A", "*.a"}, {"B", "*.b"}}},
        {"", {}},
        {"Odd|", {}},
        {std::string(100, 'x') + "|", {}},
        // Cut to 63 characters, it ends in 'p', which becomes the separator.
        {std::string(40, 'n') + "|" + std::string(30, 'p') + "|", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MOpenDialog dialog(1);
        EXPECT_EQ(dialog.SetFilter(c.text.c_str()), MRES_OK);
        ShowWith(dialog, std::nullopt);
        EXPECT_EQ(host::test::file_dialogs_shown().back().filters, c.pairs);
        EXPECT_EQ(host::test::file_dialogs_shown().back().flags, 0x800u) << "a save dialog";
    }
    // With length 0 there is no last character to take as separator, so the array must stay
    // untouched. It has no terminator either and is compared by length.
    char empty[4] = {'a', 'b', 'c', 'd'};
    MOpenDialog::SplitFilter(empty, 0);
    EXPECT_EQ(std::string(empty, 4), "abcd");
}

TEST_F(OpenDialog, ChosenFileGivesItsLocationAndExtension)
{
    struct Case {
        const char* name;
        // Exactly four characters with no terminator: a short extension is padded with a space, a
        // longer one is cut, and a name without one gives four zeros.
        const char ext[4];
    } cases[] = {{"level.puz", {'.', 'p', 'u', 'z'}}, {"level.ab", {'.', 'a', 'b', ' '}},
                 {"level.text", {'.', 't', 'e', 'x'}}, {"level", {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Existing(c.name);
        MOpenDialog dialog;
        dialog.SetFileName("initial.puz");
        ASSERT_EQ(ShowWith(dialog, path), 1);
        EXPECT_EQ(host::test::file_dialogs_shown().back().initial_name, "initial.puz");
        MFileSpec spec;
        dialog.GetFileSpec(&spec);
        // The directory keeps its trailing slash, so directory and name join back into the chosen
        // path without adding anything.
        EXPECT_EQ(std::string(spec.szDir) + spec.szName, path);
        EXPECT_EQ(spec.szDir[std::strlen(spec.szDir) - 1], '/');
        EXPECT_STREQ(spec.szName, c.name);
        char title[256];
        dialog.GetFileTitle(title);
        EXPECT_STREQ(title, c.name);
        char ext[4];
        dialog.GetExtension(ext);
        EXPECT_EQ(std::string(ext, 4), std::string(c.ext, 4));
    }
}

// Each of the three failures returns the same code and keeps the earlier file name, but only the
// refused paths put up a box; cancelling stays silent.
TEST_F(OpenDialog, CancelMissingOrOverlongPathAnswersTwo)
{
    MOpenDialog dialog;
    dialog.SetFileName("keep.puz");
    EXPECT_EQ(ShowWith(dialog, std::nullopt), MERR_DIALOG);
    EXPECT_STREQ(dialog.szFileName, "keep.puz");
    EXPECT_TRUE(host::test::shown_boxes().empty());

    EXPECT_EQ(ShowWith(dialog, vqtest::MakeTempDir("gone") + "/missing.puz"), MERR_DIALOG);
    const std::string dir = vqtest::MakeTempDir("long");
    // The padding makes the path 301 characters whatever the length of the temporary directory:
    // with 20 it is 20 + 1 + 280.
    const std::string overlong = dir + "/" + std::string(300 - dir.size(), 'n');
    EXPECT_EQ(ShowWith(dialog, overlong), MERR_DIALOG);
    EXPECT_STREQ(dialog.szFileName, "keep.puz");
    ASSERT_EQ(host::test::shown_boxes().size(), 2u) << "each refused path is explained";
    EXPECT_EQ(host::test::shown_boxes()[1].caption, "Warning");
}

TEST_F(OpenDialog, FileNameIsCutTo255)
{
    MOpenDialog dialog;
    dialog.SetFileName(std::string(300, 'f').c_str());
    EXPECT_EQ(std::string(dialog.szFileName), std::string(255, 'f'));
    EXPECT_EQ(dialog.SetFileNameFromResource(1), MRES_OK);
    EXPECT_STREQ(dialog.szFileName, "Vellquorrant");
}

}  // namespace
