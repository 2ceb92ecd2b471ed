#pragma once
// The index slide (a menu of the slides that follow it), the template slide and the audio node.
// Here they carry their kind and inherit their values from the project's settings; their own
// settings and behaviour extend them.

#include "model/ImageNodes_Prj.h"

class TMenuNodeData : public TFrameNodeData {
 public:
  TMenuNodeData(TPropValueList* parentProps, bool mustBeTrue);
};

class TSlideNodeData : public TFrameNodeData {
 public:
  TSlideNodeData(TPropValueList* parentProps, bool mustBeTrue);
};

// Sound, MIDI music and audio files alike: every audio node is of kind 13.
class TAudioNode : public TVLNodeData {
 public:
  TAudioNode(TPropValueList* parentProps, bool mustBeTrue);
};
