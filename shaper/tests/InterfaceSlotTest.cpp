#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "shaper/IDeformer.h"

namespace {

// Under the Itanium C++ ABI a pointer to a virtual member function holds one plus the
// byte offset of its slot in the virtual table.
template <typename MemberFunction>
size_t slotOf(MemberFunction function) {
    struct Representation {
        uintptr_t pointer;
        ptrdiff_t adjustment;
    } representation;
    static_assert(sizeof(function) == sizeof(representation), "not an Itanium pointer to member");
    std::memcpy(&representation, &function, sizeof representation);
    EXPECT_EQ(representation.pointer % sizeof(void*), 1u) << "not a virtual function";
    return (representation.pointer - 1) / sizeof(void*);
}

TEST(InterfaceSlotTest, DeformerOperationsKeepTheirSlots) {
    EXPECT_EQ(slotOf(&zo::IDeformer::release), 0u);
    EXPECT_EQ(slotOf(&zo::IDeformer::createShape), 1u);
    EXPECT_EQ(slotOf(&zo::IDeformer::saveShape), 2u);
    EXPECT_EQ(slotOf(&zo::IDeformer::loadShape), 3u);
    EXPECT_EQ(slotOf(&zo::IDeformer::deform), 4u);
    EXPECT_EQ(slotOf(&zo::IDeformer::addPrimitiveVariables), 5u);
    EXPECT_EQ(slotOf(&zo::IDeformer::reserved), 6u);
    EXPECT_EQ(slotOf(&zo::IShape::release), 0u);
}

}  // namespace
