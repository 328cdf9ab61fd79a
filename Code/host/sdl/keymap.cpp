// SDL keys to virtual-key codes. The keypad goes by scancode, because its
// meaning follows NumLock; letters and digits go by keycode (the user's
// layout) and by position when the layout has no Latin letter there.
#include "host/sdl/keymap.h"

#include <SDL_keyboard.h>

#include "host/shell_internal.h"
#include "host/winapi.h"

namespace host::sdl {
namespace {

// Turns one SDL key press or release into a Windows virtual-key code and its message. map_key
// tries three lookups in turn: the keypad table by scancode, the named keys by keycode, then the
// letter and digit ranges. Each answers 0 for no match, which lets the next one try, so no table
// entry may hold 0 as its code. Nothing is kept between calls.
struct KeypadKey {
    SDL_Scancode scancode;
    int numlock_on;
    int numlock_off;
};
constexpr KeypadKey kKeypad[] = {
    {SDL_SCANCODE_KP_0, VK_NUMPAD0 + 0, VK_INSERT}, {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, VK_END},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, VK_DOWN},   {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, VK_NEXT},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, VK_LEFT},   {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, VK_CLEAR},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, VK_RIGHT},  {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, VK_HOME},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, VK_UP},     {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, VK_PRIOR},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, VK_MULTIPLY}, {SDL_SCANCODE_KP_PLUS, VK_ADD, VK_ADD},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, VK_SUBTRACT},    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, VK_RETURN},
};

struct NamedKey {
    SDL_Keycode keycode;
    int vk;
};
// Left and right modifiers share one code: SDLK_LCTRL and SDLK_RCTRL both give VK_CONTROL.
constexpr NamedKey kNamed[] = {
    {SDLK_BACKSPACE, VK_BACK}, {SDLK_TAB, VK_TAB},         {SDLK_RETURN, VK_RETURN},   {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},   {SDLK_LCTRL, VK_CONTROL},   {SDLK_RCTRL, VK_CONTROL},   {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},      {SDLK_PAUSE, VK_PAUSE},     {SDLK_ESCAPE, VK_ESCAPE},   {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},   {SDLK_PAGEDOWN, VK_NEXT},   {SDLK_END, VK_END},         {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},      {SDLK_UP, VK_UP},           {SDLK_RIGHT, VK_RIGHT},     {SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, VK_INSERT},  {SDLK_DELETE, VK_DELETE},   {SDLK_F1, VK_F1 + 0},       {SDLK_F2, VK_F1 + 1},
    {SDLK_F3, VK_F1 + 2},      {SDLK_F4, VK_F1 + 3},       {SDLK_F5, VK_F1 + 4},       {SDLK_F6, VK_F1 + 5},
    {SDLK_F7, VK_F1 + 6},      {SDLK_F8, VK_F1 + 7},       {SDLK_F9, VK_F1 + 8},       {SDLK_F10, VK_F1 + 9},
    {SDLK_F11, VK_F1 + 10},    {SDLK_F12, VK_F1 + 11},
};

// With NumLock on, SDL_SCANCODE_KP_7 gives VK_NUMPAD0 + 7; with it off, VK_HOME.
int keypad_vk(int32_t scancode, bool numlock)
{
    for (const KeypadKey& k : kKeypad)
        if (k.scancode == scancode)
            return numlock ? k.numlock_on : k.numlock_off;
    return 0;
}

int named_vk(int32_t keycode)
{
    for (const NamedKey& k : kNamed)
        if (k.keycode == keycode)
            return k.vk;
    return 0;
}

// The keycode goes first so that the layout wins: on a French layout the key at SDL_SCANCODE_Q
// sends SDLK_a and gives 'A'. Only a keycode outside both ranges falls through to the position.
int character_vk(int32_t keycode, int32_t scancode)
{
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return 'A' + (keycode - SDLK_a);
    // SDLK_0 to SDLK_9 are the ASCII digits, and so are the virtual-key codes.
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return keycode;
    // A Cyrillic layout sends none of SDLK_a to SDLK_z, so its key at SDL_SCANCODE_C gives 'A' + 2
    // = 'C'.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    // SDL numbers 0 after 9, outside the run that starts at 1, so it needs its own test.
    if (scancode == SDL_SCANCODE_0)
        return '0';
    return 0;
}

}  // namespace

KeyMessage map_key(int32_t keycode, int32_t scancode, uint16_t mod, bool down)
{
    int vk = keypad_vk(scancode, (mod & KMOD_NUM) != 0);
    if (!vk)
        vk = named_vk(keycode);
    if (!vk)
        vk = character_vk(keycode, scancode);
    // The empty KeyMessage has vk 0, on which the event conversion drops the key.
    if (!vk)
        return KeyMessage{};
    return KeyMessage{vk, detail::key_message(vk, down, (mod & KMOD_ALT) != 0)};
}

}  // namespace host::sdl
