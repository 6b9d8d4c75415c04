/*
 * Reduces a groom in memory to the figures a report prints.
 */
#include "GroomFigures.h"

#include <algorithm>

#include "StrandRange.h"

namespace hairinfo {

GroomFigures figuresOf(const hair::HairData& hair) {
    GroomFigures figures;
    figures.strands = hair.strandCount;
    figures.points = hair.pointCount;
    figures.arrays = hair.arrays;
    figures.defaultThickness = hair.defaultThickness;
    figures.defaultTransparency = hair.defaultTransparency;
    std::copy(hair.defaultColor, hair.defaultColor + 3, figures.defaultColor);
    if (hair.strandCount > 0) {
        figures.hasSegments = true;
        if (hair.has(hair::kSegmentsArray)) {
            // The iterators can be dereferenced only if the array has an entry, so this relies on
            // the segments array being filled whenever there is a strand.
            const auto [fewest, most] = std::minmax_element(hair.segments.begin(), hair.segments.end());
            figures.fewestSegments = *fewest;
            figures.mostSegments = *most;
        } else {
            figures.fewestSegments = figures.mostSegments = hair.defaultSegments;
        }
    }
    figures.hasBound = hair::boundOfHair(hair, figures.bound);
    const char* text = hair.description;
    // The search ends at the end of the field, so a description that fills it without a NUL is
    // taken whole and nothing beyond it is read.
    figures.description.assign(text, std::find(text, text + sizeof hair.description, '\0'));
    return figures;
}

}  // namespace hairinfo
