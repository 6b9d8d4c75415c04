/*
 * Answers queries about the options in force by copying their values into a buffer the caller
 * owns. Format and Frame come from fields of their own, other names from a lookup in the option
 * store. Each value found leaves through one helper, which reports type and count before it checks
 * the room. The result is 0 on success and a negative code otherwise.
 */
#include <cstring>
#include <string>
#include <vector>

#include "OptionStore.h"
#include "rx.h"

namespace {

// Returned for no current options, no name or no value set; type and count are then left
// untouched.
constexpr int kUnknown = -1;
// Returned for a null or short buffer. Type and count are filled in by then, so a caller can ask
// once for them and again for the values.
constexpr int kTooSmall = -2;

RxInfoType_t infoTypeOf(ri::ParameterType type) {
    switch (type) {
        case ri::ParameterType::Integer:
            return RxInfoInteger;
        case ri::ParameterType::String:
            return RxInfoStringV;
        case ri::ParameterType::Color:
            return RxInfoColor;
        case ri::ParameterType::Normal:
            return RxInfoNormal;
        case ri::ParameterType::Vector:
            return RxInfoVector;
        case ri::ParameterType::Point:
            return RxInfoPoint;
        case ri::ParameterType::HPoint:
            return RxInfoHPoint;
        case ri::ParameterType::Matrix:
            return RxInfoMatrix;
        case ri::ParameterType::MPoint:
            return RxInfoMPoint;
        // Types without a case of their own are reported as float.
        default:
            return RxInfoFloat;
    }
}

// Reports type and count, then copies the values when they fit.
int answer(RxInfoType_t type, const void* values, std::size_t count, std::size_t valueSize, void* result,
           int resultsize, RxInfoType_t* resulttype, int* resultcount) {
    if (resulttype) *resulttype = type;
    if (resultcount) *resultcount = static_cast<int>(count);
    // A negative size must be caught before the cast, which would turn -1 into a huge one. Format
    // needs 3 floats of 4 bytes, so 8 bytes fail and 12 succeed.
    if (!result || resultsize < 0 || static_cast<std::size_t>(resultsize) < count * valueSize) return kTooSmall;
    // An empty vector may have null data, which memcpy does not accept even for zero bytes.
    if (count > 0) std::memcpy(result, values, count * valueSize);
    return 0;
}

}  // namespace

extern "C" int RxOption(const char* name, void* result, int resultsize, RxInfoType_t* resulttype, int* resultcount) {
    const ri::OptionStore* options = ri::currentOptions();
    if (!options || !name) return kUnknown;
    if (std::strcmp(name, "Format") == 0) {
        if (!options->format) return kUnknown;
        const RtFloat format[3] = {static_cast<RtFloat>(options->format->xResolution),
                                   static_cast<RtFloat>(options->format->yResolution),
                                   options->format->pixelAspectRatio};
        return answer(RxInfoFloat, format, 3, sizeof(RtFloat), result, resultsize, resulttype, resultcount);
    }
    if (std::strcmp(name, "Frame") == 0) {
        if (!options->frame) return kUnknown;
        const RtInt frame = *options->frame;
        return answer(RxInfoInteger, &frame, 1, sizeof(RtInt), result, resultsize, resulttype, resultcount);
    }
    const ri::OptionValue* value = options->find(name);
    if (!value) return kUnknown;
    const RxInfoType_t type = infoTypeOf(value->type);
    switch (ri::storageOf(value->type)) {
        case ri::ValueStorage::Integer:
            return answer(type, value->integers.data(), value->integers.size(), sizeof(RtInt), result, resultsize,
                          resulttype, resultcount);
        case ri::ValueStorage::String: {
            // The strings stay where the stream keeps them, valid until the option changes
            // or its frame or stream ends.
            std::vector<const char*> pointers;
            // Taken by reference: a copied string would die with each turn of the loop and leave
            // its pointer dangling.
            for (const std::string& s : value->strings) pointers.push_back(s.c_str());
            return answer(type, pointers.data(), pointers.size(), sizeof(const char*), result, resultsize, resulttype,
                          resultcount);
        }
        default:
            return answer(type, value->floats.data(), value->floats.size(), sizeof(RtFloat), result, resultsize,
                          resulttype, resultcount);
    }
}
