/*
 * Answers whether a name is a keyboard key or a gamepad button by looking it up in one of two
 * fixed sets. Both checks put the name in lower case first, so an entry added with a capital would
 * never be found. Each set is filled on the first call that needs it and only read after that.
 */
#include "app/runner/KeyNames.h"

#include <cctype>
#include <set>

namespace cf {

namespace {

std::set<std::string> Build() {
    std::set<std::string> names = {
        "return",   "escape",      "backspace",   "tab",        "space",
        "capslock", "printscreen", "scrolllock",  "pause",      "insert",
        "home",     "pageup",      "delete",      "end",        "pagedown",
        "right",    "left",        "down",        "up",         "numlock",
        "menu",     "application", "left_ctrl",   "left_shift", "left_alt",
        "left_gui", "right_ctrl",  "right_shift", "right_alt",  "right_gui",
        "keypad_/", "keypad_*",    "keypad_-",    "keypad_+",   "keypad_enter",
        "keypad_.", "keypad_=",    "'",           ",",          "-",
        ".",        "/",           ";",           "=",          "[",
        "\\",       "]",           "`",           "#",          "!",
        "\"",       "$",           "&",           "(",          ")",
        "*",        "+",           ":",           "<",          ">",
        "?",        "@",           "^",           "_",          "%",
        "|",        "{",           "}",           "~"};
    for (char c = 'a'; c <= 'z'; ++c)
        names.insert(std::string(1, c));
    // Each digit goes in twice, because the digit row and the keypad are separate keys: '7' gives
    // "7" and "keypad_7".
    for (char c = '0'; c <= '9'; ++c) {
        names.insert(std::string(1, c));
        names.insert("keypad_" + std::string(1, c));
    }
    // Both ends count: "f1" and "f24" are known, "f0" and "f25" are not.
    for (int f = 1; f <= 24; ++f)
        names.insert("f" + std::to_string(f));
    return names;
}

std::string Lower(std::string name) {
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // signed, hence the step through unsigned char.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

// Only case is forgiven: "Left_Shift" is found, "left shift" is not, since blanks are not turned
// into underscores here.
bool KeyNames::IsKnown(const std::string& name) {
    static const std::set<std::string> known = Build();
    return known.count(Lower(name)) > 0;
}

// "a", "b", "x" and "y" are in both sets, so a name alone does not tell the device: the caller
// must pick the check.
bool KeyNames::IsPadButton(const std::string& name) {
    static const std::set<std::string> known = {"a",
                                                "b",
                                                "x",
                                                "y",
                                                "back",
                                                "guide",
                                                "start",
                                                "leftstick",
                                                "rightstick",
                                                "leftshoulder",
                                                "rightshoulder",
                                                "dpup",
                                                "dpdown",
                                                "dpleft",
                                                "dpright",
                                                "misc1",
                                                "paddle1",
                                                "paddle2",
                                                "paddle3",
                                                "paddle4",
                                                "touchpad"};
    return known.count(Lower(name)) > 0;
}

}  // namespace cf
