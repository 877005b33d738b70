/*
 * Gives out the selected nodes by position; the range check comes first, so no negative index
 * reaches the unsigned cast.
 */
#include "platform/framework/XmlNodeList.h"

#include "platform/framework/FrameworkExceptions.h"

namespace framework {

Ref<XmlNode> XmlNodeList::Item(int32_t index) const {
    if (index < 0 || index >= Length()) throw OutOfBoundsException("No node at that index of the list");
    return nodes_[static_cast<std::size_t>(index)];
}

}  // namespace framework
