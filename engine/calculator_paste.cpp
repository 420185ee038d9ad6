// Pasting a value: the keys a person would press to type it.
#include "engine/calculator.h"
#include "engine/paste.h"

namespace zandrel {

bool Calculator::paste(TextView text) {
    const std::optional<std::vector<KeyId>> keys = pasteKeys(text, s.mode);
    if (!keys) return false;
    for (KeyId key : *keys)
        if (mouseDownOnKey(key)) mouseUpOnKey(key);
    return true;
}

}  // namespace zandrel
