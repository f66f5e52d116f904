/*
 * Turns input events and parsed script steps into short texts, so that tests can compare strings
 * instead of variants. step_texts walks a parsed script and puts the line number before what
 * action_text gives, and action_text hands input events on to event_text. Both try the
 * alternatives with get_if and leave the last one to std::get, which throws if the variant holds
 * anything else.
 */
#pragma once

#include "platform/input/script.h"

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

namespace testing_support {

// An event or script action as a script would write it, so that expectations read like
// scripts and failures show what happened.
inline std::string event_text(const platform::input::InputEvent& event) {
    using namespace platform::input;
    const auto point = [](const char* what, int x, int y) {
        return std::string(what) + " " + std::to_string(x) + " " + std::to_string(y);
    };
    if (const auto* down = std::get_if<StylusDown>(&event)) return point("down", down->x, down->y);
    if (const auto* move = std::get_if<StylusMove>(&event)) return point("move", move->x, move->y);
    if (const auto* up = std::get_if<StylusUp>(&event)) return point("up", up->x, up->y);
    if (const auto* key = std::get_if<KeyPress>(&event)) {
        return "key " + std::to_string(key->virtual_key);
    }
    // "char U+" takes 7 characters and the terminating null 1, which leaves 8 for hex digits, as
    // many as a 32-bit value can need. Short values are padded to four: h gives U+0068.
    char text[16];
    std::snprintf(text, sizeof text, "char U+%04X",
                  static_cast<unsigned>(std::get<Character>(event).code_unit));
    return text;
}

inline std::string action_text(const platform::input::ScriptAction& action) {
    using namespace platform::input;
    if (const auto* event = std::get_if<InputEvent>(&action)) return event_text(*event);
    if (const auto* wait = std::get_if<Wait>(&action)) {
        return "wait " + std::to_string(wait->milliseconds);
    }
    return "screenshot " + std::get<Screenshot>(action).file.string();
}

inline std::vector<std::string> step_texts(const platform::input::Script& script) {
    std::vector<std::string> texts;
    for (const auto& step : script.steps) {
        texts.push_back(std::to_string(step.line) + ": " + action_text(step.action));
    }
    return texts;
}

}  // namespace testing_support
