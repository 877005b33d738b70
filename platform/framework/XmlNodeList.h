#pragma once
#include <cstdint>
#include <vector>

#include "platform/framework/XmlNode.h"

namespace framework {

// The nodes an XPath query selected, in document order.
class XmlNodeList : public Object {
public:
    explicit XmlNodeList(std::vector<Ref<XmlNode>> nodes) : nodes_(std::move(nodes)) {}

    int32_t Length() const { return static_cast<int32_t>(nodes_.size()); }
    // The node at index (counted from 0); raises OutOfBoundsException outside the list.
    Ref<XmlNode> Item(int32_t index) const;

    String ClassName() const override { return "XmlNodeList"; }

private:
    std::vector<Ref<XmlNode>> nodes_;
};

}  // namespace framework
