// SDL keys to virtual-key codes and key messages. The inputs are SDL's own
// numbers: printable keys are their character, the others their scancode
// with bit 30 set; modifiers are SDL_Keymod bits.
#include <gtest/gtest.h>

#include "host/sdl/keymap.h"
#include "host/winapi.h"

namespace {

// The shift binds tighter than the or, so this sets bit 30 on top of the scancode: Key(88) is
// 0x40000000 | 0x58 = 0x40000058.
constexpr int32_t Key(int32_t scancode) { return scancode | 1 << 30; }
// Shift, Ctrl and Alt are the left-hand bits alone; SDL has separate bits for the right-hand keys,
// which no row here sets.
constexpr uint16_t kShift = 0x0001, kCtrl = 0x0040, kLAlt = 0x0100, kNumLock = 0x1000;

// One key event and the result expected for it. The name becomes part of the test's name, so it
// must be unique and hold only letters, digits or underscores. A vk and message of 0 mean that the
// key is not mapped and gives no message.
struct KeyCase {
    const char* name;
    int32_t keycode;
    int32_t scancode;
    uint16_t mod;
    bool down;
    int vk;
    uint32_t message;
};

// The system pair is expected for Alt itself, for F10, and for any key while Alt is among the
// modifiers; other mapped keys take the plain pair.
constexpr uint32_t D = host::WM_KEYDOWN, U = host::WM_KEYUP, SD = host::WM_SYSKEYDOWN, SU = host::WM_SYSKEYUP;

// Letters and digits go by keycode first and fall back to the scancode when the character is
// neither: 0x444 at scancode 4 gives 'A', and '&' at scancode 30 gives '1'. Keypad digits and the
// period depend on Num Lock: scancode 98 is 96 with it and VK_INSERT without. RightAltUp has no
// modifier bit left yet still expects a system message, so the key itself must decide that, not
// just the modifiers.
const KeyCase kKeys[] = {
    {"LetterA", 'a', 4, 0, true, 'A', D},
    {"LetterZUp", 'z', 29, 0, false, 'Z', U},
    {"LetterWithShiftStaysUpperCase", 'w', 26, kShift, true, 'W', D},
    {"LetterOfAnotherAlphabetGoesByPosition", 0x444, 4, 0, true, 'A', D},
    {"Digit0", '0', 39, 0, true, '0', D},
    {"Digit9", '9', 38, 0, true, '9', D},
    {"DigitOfAnotherLayoutGoesByPosition", '&', 30, 0, true, '1', D},
    {"Backspace", 8, 42, 0, true, host::VK_BACK, D},
    {"Tab", 9, 43, 0, true, host::VK_TAB, D},
    {"Return", '\r', 40, 0, true, host::VK_RETURN, D},
    {"KeypadEnter", Key(88), 88, 0, true, host::VK_RETURN, D},
    {"LeftShift", Key(225), 225, kShift, true, host::VK_SHIFT, D},
    {"RightCtrlUp", Key(228), 228, 0, false, host::VK_CONTROL, U},
    {"LeftAlt", Key(226), 226, kLAlt, true, host::VK_MENU, SD},
    {"RightAltUp", Key(230), 230, 0, false, host::VK_MENU, SU},
    {"Pause", Key(72), 72, 0, true, host::VK_PAUSE, D},
    {"Escape", 27, 41, 0, true, host::VK_ESCAPE, D},
    {"Space", ' ', 44, 0, true, host::VK_SPACE, D},
    {"PageUp", Key(75), 75, 0, true, host::VK_PRIOR, D},
    {"PageDown", Key(78), 78, 0, true, host::VK_NEXT, D},
    {"End", Key(77), 77, 0, true, host::VK_END, D},
    {"Home", Key(74), 74, 0, true, host::VK_HOME, D},
    {"Left", Key(80), 80, 0, true, host::VK_LEFT, D},
    {"Up", Key(82), 82, 0, true, host::VK_UP, D},
    {"Right", Key(79), 79, 0, true, host::VK_RIGHT, D},
    {"Down", Key(81), 81, 0, true, host::VK_DOWN, D},
    {"Insert", Key(73), 73, 0, true, host::VK_INSERT, D},
    {"Delete", 127, 76, 0, true, host::VK_DELETE, D},
    {"Keypad0NumLock", Key(98), 98, kNumLock, true, 96, D},
    {"Keypad8NumLock", Key(96), 96, kNumLock, true, 104, D},
    {"Keypad9NumLock", Key(97), 97, kNumLock, true, 105, D},
    {"KeypadPeriodNumLock", Key(99), 99, kNumLock, true, host::VK_DECIMAL, D},
    {"Keypad0NoNumLock", Key(98), 98, 0, true, host::VK_INSERT, D},
    {"Keypad1NoNumLock", Key(89), 89, 0, true, host::VK_END, D},
    {"Keypad5NoNumLock", Key(93), 93, 0, true, host::VK_CLEAR, D},
    {"Keypad8NoNumLock", Key(96), 96, 0, true, host::VK_UP, D},
    {"Keypad9NoNumLock", Key(97), 97, 0, true, host::VK_PRIOR, D},
    {"KeypadPeriodNoNumLock", Key(99), 99, 0, true, host::VK_DELETE, D},
    {"KeypadMultiply", Key(85), 85, 0, true, host::VK_MULTIPLY, D},
    {"KeypadPlus", Key(87), 87, 0, true, host::VK_ADD, D},
    {"KeypadMinus", Key(86), 86, 0, true, host::VK_SUBTRACT, D},
    {"KeypadDivide", Key(84), 84, kNumLock, true, host::VK_DIVIDE, D},
    {"F1", Key(58), 58, 0, true, 112, D},
    {"F9", Key(66), 66, 0, true, 120, D},
    {"F10IsASystemKey", Key(67), 67, 0, true, 121, SD},
    {"F10UpIsASystemKey", Key(67), 67, 0, false, 121, SU},
    {"F11", Key(68), 68, 0, true, 122, D},
    {"F12", Key(69), 69, 0, true, 123, D},
    {"CtrlShiftF8", Key(65), 65, kCtrl | kShift, true, host::VK_F8, D},
    {"AnyKeyWithAlt", 'w', 26, kLAlt, true, 'W', SD},
    {"AnyKeyUpWithAlt", Key(80), 80, kLAlt, false, host::VK_LEFT, SU},
    {"CapsLockIsUnmapped", Key(57), 57, 0, true, 0, 0},
    {"PunctuationIsUnmapped", ';', 51, 0, true, 0, 0},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyCase; without it a failure would print the struct as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyMap : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyMap, GivesTheVirtualKeyAndMessage)
{
    const KeyCase& c = GetParam();
    const host::sdl::KeyMessage got = host::sdl::map_key(c.keycode, c.scancode, c.mod, c.down);
    EXPECT_EQ(got.vk, c.vk);
    EXPECT_EQ(got.message, c.message);
}

// The row's name replaces the default index, so a case reads
// Sdl/KeyMap.GivesTheVirtualKeyAndMessage/LetterA and can be picked out with a filter.
INSTANTIATE_TEST_SUITE_P(Sdl, KeyMap, testing::ValuesIn(kKeys),
                         [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

}  // namespace
