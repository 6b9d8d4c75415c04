// The static bridge's two objects are constant-initialised: they lie in the library's data
// image with their final contents, so a caller may use them before any initialisation code
// has run. This program is linked with the bridge and looks at the objects from its
// pre-initialisation function, which the dynamic loader runs once every library is
// relocated and before the first initialiser of any of them. An object built by an
// initialiser would still be zero there. The table it points to is checked against the
// library's own symbol table.
#include <cxxabi.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "BridgeVariant.h"
#include "ElfImage.h"
#include "ISlo.h"

extern "C" IPrman* getIPrman();
extern "C" ISlo* getISlo();

namespace {

// The 32-bit layout: table pointer, then expandProcedurals, then level at the next
// 4-byte boundary.
static_assert(sizeof(void*) == 4, "the static bridge is a 32-bit build");
constexpr std::size_t kFlagOffset = 4;
constexpr std::size_t kLevelOffset = 8;

struct ObjectBytes {
    std::uintptr_t prmanTable;
    unsigned char expandProcedurals;
    std::int32_t level;
    std::uintptr_t sloTable;
};

template <class T>
T bytesAt(const void* object, std::size_t offset) {
    T value;
    std::memcpy(&value, static_cast<const char*>(object) + offset, sizeof value);
    return value;
}

ObjectBytes bytesOfObjects() {
    const void* prman = getIPrman();
    return {bytesAt<std::uintptr_t>(prman, 0), bytesAt<unsigned char>(prman, kFlagOffset),
            bytesAt<std::int32_t>(prman, kLevelOffset), bytesAt<std::uintptr_t>(getISlo(), 0)};
}

// Written before any initialiser runs, so zero-initialised and given no initialiser of
// its own that could run later and overwrite it.
struct EarlyLook {
    bool taken;
    ObjectBytes bytes;
    int version;
    int level;
};
EarlyLook early;

void lookBeforeInitialisers(int, char**, char**) {
    early.bytes = bytesOfObjects();
    // Only a non-null table may be called through.
    if (early.bytes.prmanTable != 0) {
        early.version = getIPrman()->GetVersion();
        early.level = getIPrman()->GetLevel();
    }
    early.taken = true;
}

__attribute__((section(".preinit_array"), used)) void (*runBeforeInitialisers)(int, char**,
                                                                               char**) = lookBeforeInitialisers;

std::string demangled(const std::string& name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && text ? std::string(text.get()) : name;
}

TEST(StaticBridgeObjects, HoldTheirFinalContentsBeforeAnyInitialiserRuns) {
    ASSERT_TRUE(early.taken) << "the pre-initialisation function did not run";
    const ObjectBytes now = bytesOfObjects();
    EXPECT_NE(early.bytes.prmanTable, 0u);
    EXPECT_EQ(early.bytes.prmanTable, now.prmanTable);
    EXPECT_EQ(early.bytes.expandProcedurals, 0);
    EXPECT_EQ(early.bytes.level, 255);
    EXPECT_EQ(early.version, 1);
    EXPECT_EQ(early.level, 255);
    EXPECT_NE(early.bytes.sloTable, 0u);
    EXPECT_EQ(early.bytes.sloTable, now.sloTable);
}

TEST(StaticBridgeObjects, FlagAndLevelSitWhereTheLayoutPutsThem) {
    IPrman* prman = getIPrman();
    const int level = prman->GetLevel();
    prman->expandProcedurals = true;
    prman->SetLevel(-2);
    const ObjectBytes changed = bytesOfObjects();
    prman->expandProcedurals = false;
    prman->SetLevel(level);
    EXPECT_EQ(changed.expandProcedurals, 1);
    EXPECT_EQ(changed.level, -2);
}

// The table the library's object really points to, found by name in the library's full
// symbol table: 120 slots, the last of them CoordinateSystem, and nothing for RxOption.
TEST(StaticBridgeObjects, TableEndsWithCoordinateSystemAtSlot119) {
    Dl_info library{};
    ASSERT_NE(dladdr(reinterpret_cast<const void*>(&getIPrman), &library), 0);
    const ElfImage image = readElfImage(library.dli_fname);
    ASSERT_EQ(image.error, "");
    if (image.symbols.empty()) GTEST_SKIP() << "the library was stripped of its symbol table";

    const ElfImage::Symbol* table = nullptr;
    const ElfImage::Symbol* coordinateSystem = nullptr;
    for (const ElfImage::Symbol& symbol : image.symbols) {
        const std::string name = demangled(symbol.name);
        if (name == "vtable for (anonymous namespace)::Prman_Impl") table = &symbol;
        if (name.rfind("(anonymous namespace)::Prman_Impl::CoordinateSystem(", 0) == 0) coordinateSystem = &symbol;
        EXPECT_EQ(name.find("RxOption"), std::string::npos) << name;
    }
    ASSERT_NE(table, nullptr);
    ASSERT_NE(coordinateSystem, nullptr);

    // Itanium layout: offset to top and type information, then the slots.
    constexpr std::size_t kHeaderWords = 2;
    EXPECT_EQ(table->size, (kHeaderWords + 120) * sizeof(void*));
    const auto base = reinterpret_cast<std::uintptr_t>(library.dli_fbase);
    const std::uintptr_t slots = bytesOfObjects().prmanTable;
    EXPECT_EQ(slots, base + table->value + kHeaderWords * sizeof(void*));
    EXPECT_EQ(bytesAt<std::uintptr_t>(reinterpret_cast<const void*>(slots), 119 * sizeof(void*)),
              base + coordinateSystem->value);
}

}  // namespace
