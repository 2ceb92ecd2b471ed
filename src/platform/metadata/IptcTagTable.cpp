/*
 * Builds, on the first call, a table of pickable IPTC tags that lives for the rest of the program.
 * The table is a static initialised by a lambda, which C++ runs only once, even if several threads
 * call at the same moment. Each tag of the fixed list is looked up in libiptcdata's application
 * record, and its name and title are taken from there. Every later call returns a reference to the
 * same vector.
 */
#include "platform/metadata/IptcTagTable.h"

#include <libiptcdata/iptc-tag.h>

namespace vl::metadata {

const std::vector<IptcTagChoice>& PickableIptcTags() {
  static const std::vector<IptcTagChoice> table = [] {
    static const IptcTag kTags[] = {
        IPTC_TAG_OBJECT_NAME,
        IPTC_TAG_EDIT_STATUS,
        IPTC_TAG_URGENCY,
        IPTC_TAG_CATEGORY,
        IPTC_TAG_SUPPL_CATEGORY,
        IPTC_TAG_FIXTURE_ID,
        IPTC_TAG_KEYWORDS,
        IPTC_TAG_CONTENT_LOC_NAME,
        IPTC_TAG_RELEASE_DATE,
        IPTC_TAG_RELEASE_TIME,
        IPTC_TAG_SPECIAL_INSTRUCTIONS,
        IPTC_TAG_DATE_CREATED,
        IPTC_TAG_TIME_CREATED,
        IPTC_TAG_ORIGINATING_PROGRAM,
        IPTC_TAG_PROGRAM_VERSION,
        IPTC_TAG_BYLINE,
        IPTC_TAG_BYLINE_TITLE,
        IPTC_TAG_CITY,
        IPTC_TAG_SUBLOCATION,
        IPTC_TAG_STATE,
        IPTC_TAG_COUNTRY_CODE,
        IPTC_TAG_COUNTRY_NAME,
        IPTC_TAG_ORIG_TRANS_REF,
        IPTC_TAG_HEADLINE,
        IPTC_TAG_CREDIT,
        IPTC_TAG_SOURCE,
        IPTC_TAG_COPYRIGHT_NOTICE,
        IPTC_TAG_CONTACT,
        IPTC_TAG_CAPTION,
        IPTC_TAG_WRITER_EDITOR,
    };
    std::vector<IptcTagChoice> rows;
    for (const IptcTag tag : kTags) {
      const IptcTagInfo* info = iptc_tag_get_info(IPTC_RECORD_APP_2, tag);
      // A tag that libiptcdata has no info for is left out, so the table may hold fewer rows than
      // the list.
      if (info != nullptr) rows.push_back({info->name, info->title});
    }
    return rows;
  }();
  return table;
}

}  // namespace vl::metadata
