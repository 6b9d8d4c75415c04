// The RIB requests this library writes. Their numbers are also the request numbers a
// binary stream defines, so they must stay below 256; the numbers above the last one
// are left for requests the library does not know and carries as they were read.
#pragma once

namespace ri {

// clang-format off
#define RI_REQUESTS(X)                                                                  \
    X(Version, "version") X(Declare, "Declare") X(ErrorHandler, "ErrorHandler")         \
    X(FrameBegin, "FrameBegin") X(FrameEnd, "FrameEnd")                                 \
    X(WorldBegin, "WorldBegin") X(WorldEnd, "WorldEnd")                                 \
    X(Format, "Format") X(FrameAspectRatio, "FrameAspectRatio")                         \
    X(ScreenWindow, "ScreenWindow") X(CropWindow, "CropWindow")                         \
    X(Projection, "Projection") X(Clipping, "Clipping")                                 \
    X(DepthOfField, "DepthOfField") X(Shutter, "Shutter")                               \
    X(PixelSamples, "PixelSamples") X(PixelFilter, "PixelFilter")                       \
    X(Exposure, "Exposure") X(Imager, "Imager") X(Quantize, "Quantize")                 \
    X(Display, "Display") X(DisplayChannel, "DisplayChannel") X(Hider, "Hider")         \
    X(ColorSamples, "ColorSamples") X(RelativeDetail, "RelativeDetail")                 \
    X(Option, "Option")                                                                 \
    X(AttributeBegin, "AttributeBegin") X(AttributeEnd, "AttributeEnd")                 \
    X(Color, "Color") X(Opacity, "Opacity")                                             \
    X(TextureCoordinates, "TextureCoordinates") X(LightSource, "LightSource")           \
    X(Surface, "Surface") X(Displacement, "Displacement")                               \
    X(ShadingRate, "ShadingRate") X(ShadingInterpolation, "ShadingInterpolation")       \
    X(Matte, "Matte") X(Bound, "Bound") X(Detail, "Detail")                             \
    X(DetailRange, "DetailRange") X(ReverseOrientation, "ReverseOrientation")           \
    X(Sides, "Sides") X(Basis, "Basis") X(Attribute, "Attribute")                       \
    X(Identity, "Identity") X(Transform, "Transform")                                   \
    X(ConcatTransform, "ConcatTransform") X(Perspective, "Perspective")                 \
    X(Translate, "Translate") X(Rotate, "Rotate") X(Scale, "Scale") X(Skew, "Skew")     \
    X(CoordinateSystem, "CoordinateSystem")                                             \
    X(TransformBegin, "TransformBegin") X(TransformEnd, "TransformEnd")                 \
    X(Polygon, "Polygon") X(PointsPolygons, "PointsPolygons")                           \
    X(PointsGeneralPolygons, "PointsGeneralPolygons")                                   \
    X(Patch, "Patch") X(PatchMesh, "PatchMesh") X(NuPatch, "NuPatch")                   \
    X(TrimCurve, "TrimCurve") X(Sphere, "Sphere") X(Blobby, "Blobby")                   \
    X(Curves, "Curves") X(Points, "Points") X(SubdivisionMesh, "SubdivisionMesh")       \
    X(Procedural, "Procedural") X(Geometry, "Geometry")                                 \
    X(MotionBegin, "MotionBegin") X(MotionEnd, "MotionEnd")                             \
    X(ReadArchive, "ReadArchive")                                                       \
    /* structure */                                                                     \
    X(SolidBegin, "SolidBegin") X(SolidEnd, "SolidEnd")                                 \
    X(ObjectBegin, "ObjectBegin") X(ObjectEnd, "ObjectEnd")                             \
    X(ObjectInstance, "ObjectInstance")                                                 \
    /* options */                                                                       \
    X(PixelVariance, "PixelVariance") X(ClippingPlane, "ClippingPlane")                 \
    /* attributes and shading */                                                        \
    X(AreaLightSource, "AreaLightSource") X(Illuminate, "Illuminate")                   \
    X(Atmosphere, "Atmosphere") X(Interior, "Interior") X(Exterior, "Exterior")         \
    X(Deformation, "Deformation") X(Orientation, "Orientation")                         \
    X(GeometricApproximation, "GeometricApproximation")                                 \
    X(CoordSysTransform, "CoordSysTransform")                                           \
    /* geometry */                                                                      \
    X(GeneralPolygon, "GeneralPolygon") X(Cone, "Cone") X(Cylinder, "Cylinder")         \
    X(Hyperboloid, "Hyperboloid") X(Paraboloid, "Paraboloid") X(Disk, "Disk")           \
    X(Torus, "Torus")                                                                   \
    /* texture maps */                                                                  \
    X(MakeTexture, "MakeTexture") X(MakeBump, "MakeBump")                               \
    X(MakeLatLongEnvironment, "MakeLatLongEnvironment")                                 \
    X(MakeCubeFaceEnvironment, "MakeCubeFaceEnvironment") X(MakeShadow, "MakeShadow")   \
    /* what RIB of the same era carries beyond the 3.2 interface */                     \
    X(ArchiveBegin, "ArchiveBegin") X(ArchiveEnd, "ArchiveEnd")                         \
    X(Resource, "Resource") X(ResourceBegin, "ResourceBegin")                           \
    X(ResourceEnd, "ResourceEnd")                                                       \
    X(IfBegin, "IfBegin") X(ElseIf, "ElseIf") X(Else, "Else") X(IfEnd, "IfEnd")         \
    X(Camera, "Camera") X(System, "System") X(Shader, "Shader")                         \
    X(ShaderLayer, "ShaderLayer") X(ConnectShaderLayers, "ConnectShaderLayers")         \
    X(VolumePixelSamples, "VolumePixelSamples")                                         \
    X(ScopedCoordinateSystem, "ScopedCoordinateSystem")                                 \
    /* the path-tracing releases */                                                     \
    X(Procedural2, "Procedural2")                                                       \
    X(Bxdf, "Bxdf") X(Pattern, "Pattern") X(Integrator, "Integrator") X(Light, "Light") \
    X(LightFilter, "LightFilter") X(DisplayFilter, "DisplayFilter")                     \
    X(SampleFilter, "SampleFilter") X(Displace, "Displace")                             \
    X(HierarchicalSubdivisionMesh, "HierarchicalSubdivisionMesh") X(Volume, "Volume")   \
    X(VPAtmosphere, "VPAtmosphere") X(VPInterior, "VPInterior")                         \
    X(VPSurface, "VPSurface") X(PixelSampleImager, "PixelSampleImager")                 \
    X(MakeBrickMap, "MakeBrickMap")                                                     \
    /* edits sent to a renderer that is re-rendering a frame */                         \
    X(EditBegin, "EditBegin") X(EditEnd, "EditEnd")                                     \
    X(EditAttributeBegin, "EditAttributeBegin") X(EditAttributeEnd, "EditAttributeEnd") \
    X(EditWorldBegin, "EditWorldBegin") X(EditWorldEnd, "EditWorldEnd")
// clang-format on

enum class Request : unsigned char {
// Takes only the identifier of each list entry; Requests.cpp expands the same list for the
// spelling, so an entry's position is what ties an enumerator to its text. Numbering starts at 0
// in list order: Version is 0, Declare 1, ErrorHandler 2. Inserting, removing or moving an entry
// therefore renumbers the ones after it, while appending at the end leaves them as they are.
// Comments within the list must be block comments, because the backslashes splice it into one line
// and a // would swallow the rest of it.
#define RI_REQUEST_ENUM(id, name) id,
    // Each entry brings its own trailing comma, which is why Count can follow directly. Count is
    // no request: coming last, it equals the number of entries, and Requests.cpp compares it with
    // the length of the name table. It must itself fit the unsigned char underneath, so the list
    // can hold at most 255 entries before the enum stops compiling. A repeated identifier is a
    // compile error too, but a repeated spelling is not noticed. The enum is scoped, so names such
    // as Color or Option stay out of namespace ri, and using one as a number takes a cast.
    RI_REQUESTS(RI_REQUEST_ENUM)
#undef RI_REQUEST_ENUM
        Count
};

// The lookup is a plain array index, so the argument must be a listed request: Count, or a larger
// number cast to Request, lies past the end of the table. The result points to a string literal,
// valid for the whole run and not to be freed. Use this rather than the identifier when the text
// matters, since the two can differ: Request::Version gives "version" in lower case.
const char* requestName(Request request);

}  // namespace ri
