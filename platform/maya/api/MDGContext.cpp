/*
 * Marks the normal context by a flag, since its stored time of 0 is also a valid explicit time.
 */
#include "MDGContext.h"

MDGContext::MDGContext() : normal_(true), time_(0.0) {}
MDGContext::MDGContext(double time) : normal_(false), time_(time) {}

bool MDGContext::isNormal() const { return normal_; }
double MDGContext::time() const { return time_; }

MDGContext MDGContext::fsNormal;
