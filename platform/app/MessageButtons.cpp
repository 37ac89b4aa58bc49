/*
 * Derives the ordered answers from a style's low four bits; the default and Escape answers are
 * both picked from that list.
 */
#include "platform/app/MessageButtons.h"

#include "platform/app/Message.h"

namespace platform::app {

std::vector<int> MessageAnswers(int buttons) {
    switch (buttons & 0x0F) {
        case MB_OKCANCEL:
            return {IDOK, IDCANCEL};
        case MB_YESNOCANCEL:
            return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO:
            return {IDYES, IDNO};
        default:
            return {IDOK};
    }
}

int DefaultMessageAnswer(int buttons) {
    const std::vector<int> answers = MessageAnswers(buttons);
    // An index past the list falls back to its first answer: MB_DEFBUTTON3 with MB_YESNO asks for
    // index 2 of two, giving IDYES.
    const size_t index = (buttons & MB_DEFBUTTON3) ? 2 : (buttons & MB_DEFBUTTON2) ? 1 : 0;
    return index < answers.size() ? answers[index] : answers.front();
}

int EscapeMessageAnswer(int buttons) {
    const std::vector<int> answers = MessageAnswers(buttons);
    // Cancel is sought in the whole list before No, so MB_YESNOCANCEL escapes to IDCANCEL.
    for (int id : {IDCANCEL, IDNO})
        for (int answer : answers)
            if (answer == id) return id;
    return answers.front();
}

}  // namespace platform::app
