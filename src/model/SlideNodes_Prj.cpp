#include "model/SlideNodes_Prj.h"

TMenuNodeData::TMenuNodeData(TPropValueList* parentProps, bool mustBeTrue)
    : TFrameNodeData(parentProps, mustBeTrue) {
  SetKind(KindMenu);
  Props->Modified = false;
}

TSlideNodeData::TSlideNodeData(TPropValueList* parentProps, bool mustBeTrue)
    : TFrameNodeData(parentProps, mustBeTrue) {
  SetKind(KindSlide);
  Props->Modified = false;
}

TAudioNode::TAudioNode(TPropValueList* parentProps, bool mustBeTrue) : TVLNodeData(parentProps, mustBeTrue) {
  Props->ParentList = ParentProps;
  SetKind(KindAudio);
  Props->Modified = false;
}
