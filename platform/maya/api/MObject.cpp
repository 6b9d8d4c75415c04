/*
 * Compares handles by node id alone, so separately made handles to one node are equal, as are two
 * null handles.
 */
#include "MObject.h"

MObject::MObject() : nodeId_(0) {}
MObject::MObject(unsigned long nodeId) : nodeId_(nodeId) {}

bool MObject::isNull() const { return nodeId_ == 0; }
unsigned long MObject::nodeId() const { return nodeId_; }
bool MObject::operator==(const MObject& other) const { return nodeId_ == other.nodeId_; }
bool MObject::operator!=(const MObject& other) const { return nodeId_ != other.nodeId_; }

const MObject MObject::kNullObj;
