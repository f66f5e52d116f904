#include "platform/display/window/event_translator.h"

#include "../input/event_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::display::EventTranslator;

template <class Case>
requires requires(const Case& test_case) {
    test_case.name;
}
void PrintTo(const Case& test_case, std::ostream* out) {
    *out << test_case.name;
}

SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}
SDL_Event press(int x, int y) {
    return button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
}
SDL_Event release(int x, int y) {
    return button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
}
SDL_Event motion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}
SDL_Event key(Uint32 type, SDL_Keycode code) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = code;
    return event;
}
SDL_Event key_down(SDL_Keycode code) {
    return key(SDL_KEYDOWN, code);
}
SDL_Event typed(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    return event;
}
SDL_Event window_event(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

struct Translation {
    std::string name;
    std::vector<SDL_Event> events;
    std::vector<std::string> expected;
};

class EventTranslatorTest : public testing::TestWithParam<Translation> {};

TEST_P(EventTranslatorTest, GivesThePanelsInput) {
    EventTranslator translator(800, 480);
    std::deque<platform::input::InputEvent> events;
    for (const SDL_Event& event : GetParam().events) translator.translate(event, events);
    std::vector<std::string> texts;
    for (const auto& event : events) texts.push_back(testing_support::event_text(event));
    EXPECT_EQ(texts, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Window, EventTranslatorTest,
    testing::Values(
        Translation{"Click", {press(10, 20), release(10, 20)}, {"down 10 20", "up 10 20"}},
        Translation{"Drag",
                    {press(1, 2), motion(3, 4), motion(5, 6), release(7, 8)},
                    {"down 1 2", "move 3 4", "move 5 6", "up 7 8"}},
        Translation{"HoverIsNoStylus", {motion(3, 4), motion(5, 6)}, {}},
        Translation{
            "NoMoveAfterTheUp", {press(1, 2), release(1, 2), motion(9, 9)}, {"down 1 2", "up 1 2"}},
        Translation{"DraggedOffTheWindowStaysOnTheEdge",
                    {press(0, 479), motion(-5, 900), release(812, -3)},
                    {"down 0 479", "move 0 479", "up 799 0"}},
        Translation{"OtherButtonsAreNoStylus",
                    {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1), motion(2, 2),
                     button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 3, 3),
                     button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 1)},
                    {}},
        Translation{"RightButtonDuringADrag",
                    {press(1, 1), button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 2, 2), motion(3, 3),
                     release(4, 4)},
                    {"down 1 1", "move 3 3", "up 4 4"}},
        Translation{"UpWithoutDown", {release(5, 5)}, {}},
        Translation{
            "NamedKeys",
            {key_down(SDLK_RETURN), key_down(SDLK_KP_ENTER), key_down(SDLK_ESCAPE),
             key_down(SDLK_TAB), key_down(SDLK_SPACE), key_down(SDLK_BACKSPACE),
             key_down(SDLK_LEFT), key_down(SDLK_RIGHT), key_down(SDLK_UP), key_down(SDLK_DOWN)},
            {"key 13", "key 13", "key 27", "key 9", "key 32", "key 8", "key 37", "key 39", "key 38",
             "key 40"}},
        Translation{"KeyReleaseIsNothing", {key(SDL_KEYUP, SDLK_RETURN)}, {}},
        Translation{"LettersComeAsText",
                    {key_down(SDLK_a), typed("a"), key_down(SDLK_F1)},
                    {"char U+0061"}},
        Translation{"SpaceIsTheKeyWithoutItsText",
                    {key_down(SDLK_SPACE), typed(" "), typed(" "), key_down(SDLK_SPACE),
                     key_down(SDLK_a), typed("a")},
                    {"key 32", "char U+0020", "key 32", "char U+0061"}},
        Translation{"TextToUtf16",
                    {typed("\xC3\xA9\xF0\x9F\x98\x80")},
                    {"char U+00E9", "char U+D83D", "char U+DE00"}},
        Translation{
            "WindowEventsAreNothing",
            {window_event(SDL_WINDOWEVENT_FOCUS_LOST), window_event(SDL_WINDOWEVENT_EXPOSED)},
            {}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
