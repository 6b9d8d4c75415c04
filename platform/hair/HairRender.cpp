/*
 * Loads one groom and replays it to a renderer as a series of procedurals. Load fills a fresh
 * HairData and publishes it in hair_ only once the read has succeeded, so the other methods see a
 * whole groom or none. GenRIB sets the state shared by the whole groom, then cuts the strands into
 * runs and hands each over as a CurveChunk with its bound. Each chunk shares ownership of the
 * hair, so a later Load or release() does not pull the data from under it.
 */
#include "HairRender.h"

#include <new>
#include <string>

#include "CatmullRomBasis.h"
#include "CurveChunk.h"
#include "HairFileReader.h"
#include "IPrman.h"
#include "StrandRange.h"

HairRender::HairRender() = default;

HairRender::~HairRender() = default;

HairRender* HairRender::creator() { return new HairRender(); }

void HairRender::release() { delete this; }

bool HairRender::Load(const char* path) {
    // Dropped before reading, so a failed Load leaves no earlier groom behind; chunks already
    // handed out keep theirs alive.
    hair_.reset();
    loadError_.clear();
    // Nothing is thrown out of the library: the exporter catches nothing, and a
    // failure to load is reported through the result and LoadError.
    try {
        auto hair = std::make_shared<hair::HairData>();
        std::string error;
        if (!hair::readHairFile(path, *hair, error)) {
            loadError_ = error;
            return false;
        }
        hair_ = std::move(hair);
        return true;
    } catch (const std::bad_alloc&) {
        loadError_ = "cannot allocate memory";
        return false;
    }
}

const char* HairRender::LoadError() const { return loadError_.c_str(); }

unsigned HairRender::StrandCount() const { return hair_ ? hair_->strandCount : 0; }

bool HairRender::Bound(RtBound bound) const { return hair_ && hair::boundOfHair(*hair_, bound); }

bool HairRender::GenRIB(IPrman* ri) {
    if (ri == nullptr || hair_ == nullptr) return false;
    const hair::HairData& hair = *hair_;
    // An empty groom counts as success, with not even an attribute block emitted.
    if (hair.strandCount == 0) return true;

    ri->AttributeBegin();
    RtBasis basis;
    hair::copyCatmullRomBasis(basis);
    ri->Basis(basis, hair::kCatmullRomStep, basis, hair::kCatmullRomStep);
    // Without per-point arrays the header's defaults hold for the whole groom.
    if (!hair.has(hair::kColorArray)) {
        RtFloat color[3] = {hair.defaultColor[0], hair.defaultColor[1], hair.defaultColor[2]};
        ri->Color(color);
    }
    if (!hair.has(hair::kTransparencyArray)) {
        // The file stores transparency and RenderMan takes opacity: 0.25 becomes 0.75 in all three
        // channels.
        const RtFloat opacity = 1.0f - hair.defaultTransparency;
        RtFloat color[3] = {opacity, opacity, opacity};
        ri->Opacity(color);
    }
    hair::StrandRange range;
    // The default range ends at strand 0, so the first call starts there; an empty run ends the
    // loop.
    for (range = hair::nextStrandRange(hair, range); range.endStrand > range.firstStrand;
         range = hair::nextStrandRange(hair, range)) {
        RtBound bound;
        // A run of nothing but one-point strands has no bound and is skipped; the loop still moves
        // past it.
        if (!hair::boundOfStrands(hair, range, bound)) continue;
        auto chunk = std::make_unique<hair::CurveChunk>();
        chunk->hair = hair_;
        chunk->ri = ri;
        chunk->range = range;
        // The renderer owns the chunk from here and gives it back through freeCurveChunk, so it
        // must not be touched after this call.
        ri->Procedural(chunk.release(), bound, hair::subdivideCurveChunk, hair::freeCurveChunk);
    }
    ri->AttributeEnd();
    return true;
}
