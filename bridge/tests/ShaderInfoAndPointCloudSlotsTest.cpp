// ISlo and IPointCloud are binary contracts like IPrman: fixed slots, and the argument
// widths that the bridge must keep (32-bit integer codes, a 32-bit float radius).
#include <gtest/gtest.h>

#include <type_traits>

#include "IPointCloud.h"
#include "ISlo.h"
#include "SlotOf.h"

namespace {

// Comparing whole member pointer types makes a changed parameter, result or const qualifier stop
// the build instead of failing a test later.
static_assert(std::is_same_v<decltype(&ISlo::GetArgById), SloArg* (ISlo::*)(int)>);
static_assert(std::is_same_v<decltype(&ISlo::GetArrayArgElement), SloArg* (ISlo::*)(SloArg*, int)>);
static_assert(std::is_same_v<decltype(&ISlo::TypetoStr), const char* (ISlo::*)(int)>);
static_assert(std::is_same_v<decltype(&ISlo::StortoStr), const char* (ISlo::*)(int)>);
static_assert(std::is_same_v<decltype(&ISlo::DetailtoStr), const char* (ISlo::*)(int)>);
static_assert(sizeof(int) == 4 && sizeof(float) == 4);
static_assert(std::is_same_v<decltype(&IPointCloud::WriteDataPoint),
                             int (IPointCloud::*)(PtcPointCloud, const float*, const float*, float, const float*)>);
// The size of one pointer leaves room for the virtual table pointer and no data members. A virtual
// destructor is ruled out because it would take up table entries of its own.
static_assert(sizeof(ISlo) == sizeof(void*) && !std::has_virtual_destructor_v<ISlo>);
static_assert(sizeof(IPointCloud) == sizeof(void*) && !std::has_virtual_destructor_v<IPointCloud>);

// The name and the member pointer come from the same macro argument, so they cannot disagree; only
// the expected slot is written by hand.
#define SLO_SLOT(operation, slot) \
    Slot { #operation, slot, slotOf(&ISlo::operation) }
#define PTC_SLOT(operation, slot) \
    Slot { #operation, slot, slotOf(&IPointCloud::operation) }

// A new virtual function in a derived class is placed after those of its base, so the slot of
// appended() equals the number of slots the base uses.
struct ExtendedSlo : ISlo {
    virtual void appended() {}
};
struct ExtendedPointCloud : IPointCloud {
    virtual void appended() {}
};

TEST(ShaderInfoSlots, EveryOperationSitsInItsSlotAndNoMore) {
    const Slot slots[] = {
        SLO_SLOT(SetPath, 0),      SLO_SLOT(GetPath, 1),    SLO_SLOT(SetShader, 2),
        SLO_SLOT(GetName, 3),      SLO_SLOT(GetType, 4),    SLO_SLOT(GetNArgs, 5),
        SLO_SLOT(GetArgByName, 6), SLO_SLOT(GetArgById, 7), SLO_SLOT(GetArrayArgElement, 8),
        SLO_SLOT(EndShader, 9),    SLO_SLOT(TypetoStr, 10), SLO_SLOT(StortoStr, 11),
        SLO_SLOT(DetailtoStr, 12),
    };
    for (const Slot& s : slots) EXPECT_EQ(s.actual, s.expected) << s.operation;
    // Slots 0 to 12 are taken, so the first free one is 13. An operation added at the end of ISlo
    // would pass the loop above but move this to 14.
    EXPECT_EQ(slotOf(&ExtendedSlo::appended), 13);
}

TEST(PointCloudSlots, EveryOperationSitsInItsSlotAndNoMore) {
    const Slot slots[] = {
        PTC_SLOT(CreatePointCloudFile, 0), PTC_SLOT(WriteDataPoint, 1),         PTC_SLOT(FinishPointCloudFile, 2),
        PTC_SLOT(OpenPointCloudFile, 3),   PTC_SLOT(SafeOpenPointCloudFile, 4), PTC_SLOT(GetPointCloudInfo, 5),
        PTC_SLOT(ReadDataPoint, 6),        PTC_SLOT(ClosePointCloudFile, 7),
    };
    for (const Slot& s : slots) EXPECT_EQ(s.actual, s.expected) << s.operation;
    // Eight operations fill slots 0 to 7, which puts the appended function at 8.
    EXPECT_EQ(slotOf(&ExtendedPointCloud::appended), 8);
}

}  // namespace
