/*
 * Reads a field as a truth value, letting NULL override text and number.
 */
#include "platform/framework/DatabaseField.h"

namespace framework {

bool DatabaseField::BooleanValue() const {
    if (isNull_) return false;
    return String(text_) == String("true") || integer_ != 0;
}

}  // namespace framework
