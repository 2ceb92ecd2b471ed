#pragma once
// The picture node and the frame node (a complex slide: a frame of positioned objects). Here they
// carry their kind and inherit their values from the project's settings; the picture settings, the
// frame's object list and their reading and writing extend them.

#include "model/NodeData_Prj.h"

class TImageNodeData : public TVLNodeData {
 public:
  TImageNodeData(TPropValueList* parentProps, bool mustBeTrue);
};

class TFrameNodeData : public TImageNodeData {
 public:
  TFrameNodeData(TPropValueList* parentProps, bool mustBeTrue);
};
