// The generator contract is binary: hosts and plug-ins built apart call it by slot and
// by plain export name.
#include <gtest/gtest.h>

#include <cstring>

#include "RIBGen.h"
#include "mirrel/ExportContext.h"
#include "os/Platform.h"

namespace ribgen_test {
namespace {

// The virtual-table slot a pointer to a virtual member function stands for, as the
// Itanium C++ ABI encodes it: one plus the slot's byte offset.
template <typename Member>
long slotOf(Member member) {
    static_assert(sizeof(Member) == 2 * sizeof(ptrdiff_t), "Itanium member-function pointer");
    ptrdiff_t encoded = 0;
    std::memcpy(&encoded, &member, sizeof encoded);
    return long((encoded - 1) / ptrdiff_t(sizeof(void*)));
}

TEST(ContractLayoutTest, GeneratorOperationsKeepTheirSlots) {
    EXPECT_EQ(slotOf(&RIBGen::ApplyArguments), 0);
    EXPECT_EQ(slotOf(&RIBGen::Query), 1);
    EXPECT_EQ(slotOf(&RIBGen::Notify), 2);
    EXPECT_EQ(slotOf(&RIBGen::GenerateRib), 3);
    // This ABI gives a virtual destructor two slots (complete and deleting) where the
    // host's gives it one, so InterfaceVersion follows it one slot later.
    EXPECT_EQ(slotOf(&RIBGen::InterfaceVersion), 6);
}

TEST(ContractLayoutTest, ExportContextValuesAreTheFourthAndFifthOperations) {
    EXPECT_EQ(slotOf(&ExportContext::GetValue), 3);
    EXPECT_EQ(slotOf(&ExportContext::SetValue), 4);
}

TEST(ContractLayoutTest, GeneratorLibrariesHandOutAndTakeBackTheirGenerators) {
    for (const char* library : {"corvaneRibGen.dll", "mirrelRibGen.dll"}) {
        SCOPED_TRACE(library);
        os::LibraryHandle handle = os::openLibrary(library);
        ASSERT_NE(handle, nullptr) << os::lastLibraryError();
        auto create = reinterpret_cast<RIBGenCreateFunction>(os::findSymbol(handle, "RIBGenCreate"));
        auto destroy = reinterpret_cast<RIBGenDestroyFunction>(os::findSymbol(handle, "RIBGenDestroy"));
        ASSERT_NE(create, nullptr);
        ASSERT_NE(destroy, nullptr);
        RIBGen* generator = create();
        ASSERT_NE(generator, nullptr);
        EXPECT_EQ(generator->InterfaceVersion(), 1030);
        EXPECT_EQ(generator->Query(nullptr), 0);
        destroy(generator);
        destroy(nullptr);
        os::closeLibrary(handle);
    }
}

}  // namespace
}  // namespace ribgen_test
