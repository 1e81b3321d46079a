/*
 * Writes the digits 3, 2 and 1 into one text, with one registered operation per digit for the
 * scene to call; without a text, a call does nothing.
 */
#include "CountingCOde.h"

#include "platform/ui/UiText.h"

void CountingCOde::describe(platform::ComponentTypeBuilder<CountingCOde>& t) {
    t.field("numberText", &CountingCOde::numberText);
    t.operation("Number3", &CountingCOde::Number3);
    t.operation("Number2", &CountingCOde::Number2);
    t.operation("Number1", &CountingCOde::Number1);
}

void CountingCOde::Number3() {
    if (numberText) numberText->setText("3");
}

void CountingCOde::Number2() {
    if (numberText) numberText->setText("2");
}

void CountingCOde::Number1() {
    if (numberText) numberText->setText("1");
}
