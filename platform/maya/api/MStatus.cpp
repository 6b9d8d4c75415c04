/*
 * Holds one status code; the three failure codes all convert to false yet compare as different.
 */
#include "MStatus.h"

MStatus::MStatus() : code_(kSuccess) {}
MStatus::MStatus(MStatusCode code) : code_(code) {}

MStatus::MStatusCode MStatus::statusCode() const { return code_; }
MStatus::operator bool() const { return code_ == kSuccess; }
bool MStatus::operator==(const MStatus& other) const { return code_ == other.code_; }
