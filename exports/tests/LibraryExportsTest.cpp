// What every installed library offers the dynamic loader, read from its file: its entry
// points and nothing else. A library template or a static library's function left
// visible would bind to another module's copy in the same process, or it to ours.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#ifdef _WIN32
#include "PeImage.h"
#else
#include "ElfImage.h"
#endif

namespace {

// The names a library's file offers the loader: its dynamic symbols on POSIX, its export
// table on Windows.
std::vector<std::string> offeredBy(const std::string& file, std::string* error) {
#ifdef _WIN32
    PeImage image = readPeImage(file);
#else
    ElfImage image = readElfImage(file);
#endif
    *error = image.error;
    return image.exports;
}

std::string demangled(const std::string& name) {
    int status = 0;
    char* text = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    if (status != 0 || text == nullptr) return name;
    std::string readable(text);
    std::free(text);
    return readable;
}

struct Expected {
    // Demangled names the library must offer.
    std::vector<std::string> entries;
    // Beginnings of the other names it may offer: a whole interface, or a class.
    std::vector<std::string> families;
};

const std::vector<std::string> kRenderManInterface = {
    "Ri", "RI_", "Slo_", "Ptc", "ri::readRibFile(", "ri::readRibFileInto(", "ri::readRibMemory("};

// By file name without its extension (".so", ".dll", ".mll"), as the libraries sit in
// build/bin.
const std::map<std::string, Expected> kExpected = {
    {"IPrman", {{"getIPrman", "getISlo"}, {}}},
    {"IPrmanDSO", {{"getIPrman", "getISlo"}, {}}},
    {"IPrmanRMS", {{"getIPrman"}, {}}},
    {"ZoHairShaper", {{"getDeformer"}, {}}},
    {"corvaneRibGen", {{"RIBGenCreate", "RIBGenDestroy"}, {}}},
    {"mirrelRibGen", {{"RIBGenCreate", "RIBGenDestroy"}, {}}},
    {"corvaneDSO", {{"ConvertParameters", "Subdivide", "Free"}, {}}},
    {"ZoDelayMaya", {{"MDGContext_fsNormal()", "MObject_kNullObject()", "MDagPath_to(MObject&, MDagPath&)"}, {}}},
    {"corvaneMaya", {{"HairExport"}, {}}},
    {"mirrelMaya",
     {{"getExportContextForRibGen", "ExportToPrman", "CreateCacheFrameOpenState", "FreeCacheFrameOpenState"}, {}}},
    {"libcorvaneMath",
     {{"HairRender::creator()", "HairRender::release()", "HairRender::Load(char const*)",
       "HairRender::GenRIB(IPrman*)"},
      {"HairRender::"}}},
    {"libFoundation", {{"MObject::kNullObj", "MObject::isNull() const"}, {"MObject::"}}},
    {"libOpenMaya",
     {{"MDGContext::fsNormal", "MDagPath::getAPathTo(MObject const&, MDagPath&)", "MStatus::statusCode() const"},
      {"MStatus::", "MDGContext::", "MDagPath::", "path_lookup_probe::"}}},
    {"libprman",
     {{"RiBegin", "RiCurvesV", "RI_FILE", "RiBesselFilter", "Slo_SetPath", "PtcOpenPointCloudFile"},
      kRenderManInterface}},
    {"RenderMan_for_Maya",
     {{"RiBegin", "RiCurvesV", "RI_FILE", "RiBesselFilter", "Slo_SetPath", "PtcOpenPointCloudFile", "RxOption"},
      kRenderManInterface}},
};

std::vector<std::string> installedLibraries() {
    std::vector<std::string> names;
    const std::string list = HAIR_INSTALLED_LIBRARIES;
    for (size_t start = 0, comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1)
        names.push_back(list.substr(start, comma - start));
    return names;
}

bool belongsTo(const std::string& name, const Expected& expected) {
    for (const std::string& entry : expected.entries)
        if (name == entry) return true;
    for (const std::string& family : expected.families)
        if (name.rfind(family, 0) == 0) return true;
    return false;
}

TEST(LibraryExports, EveryInstalledLibraryOffersItsEntryPointsAndNothingElse) {
    const std::vector<std::string> installed = installedLibraries();
    EXPECT_EQ(installed.size(), kExpected.size());
    for (const std::string& file : installed) {
        const auto expected = kExpected.find(file.substr(0, file.rfind('.')));
        if (expected == kExpected.end()) {
            ADD_FAILURE() << file << " is installed, and nothing here says what it should offer";
            continue;
        }
        std::string error;
        const std::vector<std::string> exports = offeredBy(file, &error);
        if (!error.empty()) {
            ADD_FAILURE() << file << ": " << error;
            continue;
        }
        std::set<std::string> offered;
        for (const std::string& name : exports) offered.insert(demangled(name));
        for (const std::string& entry : expected->second.entries)
            EXPECT_EQ(offered.count(entry), 1u) << file << " lacks " << entry;
        for (const std::string& name : offered)
            EXPECT_TRUE(belongsTo(name, expected->second)) << file << " offers " << name;
    }
}

}  // namespace
