#include "model/ImageNodes_Prj.h"

TImageNodeData::TImageNodeData(TPropValueList* parentProps, bool mustBeTrue)
    : TVLNodeData(parentProps, mustBeTrue) {
  Props->ParentList = ParentProps;
  SetKind(KindImage);
  Props->Modified = false;
}

TFrameNodeData::TFrameNodeData(TPropValueList* parentProps, bool mustBeTrue)
    : TImageNodeData(parentProps, mustBeTrue) {
  SetKind(KindFrame);
  Props->Modified = false;
}
