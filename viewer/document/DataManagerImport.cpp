// The import of an older data file (.MXK) into the document model.

#include "viewer/document/DataManager.h"

#include "platform/system/Messages.h"
#include "viewer/document/MoxDataOld.h"
#include "viewer/document/MxeData.h"
#include "viewer/document/Orientation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Every imported width and discontinuity gets this pen colour; imported rows do not take a pen
// from the marker column as SetDiscontinuity does.
constexpr std::int32_t importedPenColor = 0xFFFFFF;

// Whole degrees, truncated; values that fit no int saturate.
double WholeDegrees(double value)
{
    // NaN compares false inside std::clamp and would come back unchanged, so it is mapped to 0
    // first. Truncation goes toward zero: 12.7 gives 12 and -12.7 gives -12.
    if (std::isnan(value))
        return 0.0;
    return std::trunc(std::clamp(value, double(std::numeric_limits<std::int32_t>::min()),
                                 double(std::numeric_limits<std::int32_t>::max())));
}

// Takes 180 off the stored value and wraps negatives up by 360: a stored 90 gives 270, a stored
// 200 gives 20.
double AngleFromStored(std::int16_t stored)
{
    const double angle = stored - 180.0;
    return angle < 0 ? angle + 360.0 : angle;
}

struct IndexedWidth {
    tagMxkWidth row;
    std::size_t fileIndex;
};

}  // namespace

// Version is set to 1 before anything can fail, so it stays 1 unless ImportMxk gets past loading
// and sets 310. A scan image is required because DirCtrl is read from its file, and DirCtrl
// decides the near-vertical phase correction in ImportAttributes.
void TDataManager::OpenOlderDataFile(const std::string& path)
{
    Version = 1;
    const tagImageEntry* image = FirstScanImage();
    if (image == nullptr) {
        platform::Message message;
        message.text = platform::ScreenText::FromCp932(DocumentMessages::kNoImage);
        message.defaultCaption = true;
        platform::ShowMessage(message);
        return;
    }
    ReadDirCtrl(JoinFilePath(image->Directory, image->FileName));
    // A missing template is only reported, and the import still runs with whatever table
    // Discontinuities already has. Without a table, AddDiscontinuity stores nothing.
    if (!LoadStandardTemplate(Language.GetLanguage(), TemplateDir, *Template))
        ShowMessageText(Language.IsJapanese() ? DocumentMessages::kFailedTemplateJ : DocumentMessages::kFailedTemplate);
    else
        Discontinuities->SetTemplate(*Template);
    // ImportMxk reports a load failure itself, so its result is ignored. Only EListError is caught
    // here; any other exception leaves this method.
    try {
        ImportMxk(path);
    } catch (const EListError&) {
        platform::Message message;
        message.text = platform::ScreenText::FromCp932(DocumentMessages::kFailedMxk);
        message.caption = platform::ScreenText::FromCp932("Error");
        platform::ShowMessage(message);
    }
}

bool TDataManager::ImportMxk(const std::string& path)
{
    RMoxDataOLD data;
    if (!data.Load(path)) {
        platform::Message message;
        message.text = platform::ScreenText::FromCp932(DocumentMessages::kFailedMxk);
        message.caption = platform::ScreenText::FromCp932("Error");
        platform::ShowMessage(message);
        return false;
    }
    for (int i = 0; i < data.GetDepthPairCount(); ++i) {
        tagMxkDepthPair source;
        data.GetDepthPair(source, i);
        const tagDepthPair pair{source.RecDepth, source.TrueDepth};
        DepthAdjust->Pairs->Add(&pair);
    }
    for (int i = 0; i < data.GetDirectionCount(); ++i) {
        tagMxkDirection source;
        data.GetDirection(source, i);
        // AdjDepth stays 0 until RefreshAdjustedDepths runs below, and direction and inclination
        // keep whole degrees only.
        const tagDirectionRecord record{source.Depth, 0.0, WholeDegrees(source.Direction),
                                        WholeDegrees(source.Inclination), 1};
        DirectionAdjust->Records->Add(&record);
    }
    DepthRangeStart = data.StartDepth;
    DepthRangeEnd = data.EndDepth;
    DocDiameter = data.Diameter;

    // 310 is reached only after the file loaded, which tells a successful import apart from the
    // Version 1 set by the caller.
    Version = 310;
    WidthDecimals = 0;
    SetManagerRanges(false);
    CopyTextBounded(Information->Geometry.Locality, data.Titles.Title1);
    CopyTextBounded(Information->Boring.Boring, data.Titles.Title2);
    Information->Boring.Diameter = DocDiameter;

    // Both lists are sorted only after all records are in and before any conversion, because
    // RecordToAdjusted, Find and RefreshAdjustedDepths assume ascending RecDepth.
    DepthAdjust->Pairs->Sort();
    DirectionAdjust->Records->Sort();
    std::size_t first = 0;
    std::size_t last = 0;
    // Fills AdjDepth of the direction records inside the document's depth range; the first and
    // last outputs are not used.
    DirectionAdjust->RefreshAdjustedDepths(DepthRangeStart, DepthRangeEnd, first, last);

    // There is one slot per attribute, with -1 meaning no width links to it. ImportWidths fills
    // the slots, so widths must be imported before attributes.
    std::vector<std::int32_t> linkedWidths(static_cast<std::size_t>(data.GetAttributeCount()), -1);
    ImportWidths(data, linkedWidths);
    ImportAttributes(data, linkedWidths);
    DepthAdjust->MarkEnds();
    DirectionAdjust->MarkEnds();
    return true;
}

void TDataManager::ImportWidths(const RMoxDataOLD& data, std::vector<std::int32_t>& linkedWidths)
{
    std::vector<tagMxkWidth> rows(static_cast<std::size_t>(data.GetWidthCount()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        data.GetWidth(rows[i], static_cast<int>(i));
    std::stable_sort(rows.begin(), rows.end(),
                     [](const tagMxkWidth& a, const tagMxkWidth& b) { return a.Depth1 < b.Depth1; });
    for (const tagMxkWidth& row : rows) {
        tagImageWidth width;
        width.RecDepth1 = row.Depth1;
        width.AdjDepth1 = DepthAdjust->RecordToAdjusted(row.Depth1);
        width.RecDepth2 = row.Depth2;
        width.AdjDepth2 = DepthAdjust->RecordToAdjusted(row.Depth2);
        width.Angle1 = AngleFromStored(row.Angle1);
        width.Angle2 = AngleFromStored(row.Angle2);
        width.WidthValue = row.WidthValue;
        width.CommentIndex = 0;
        width.PenColor = importedPenColor;
        const std::size_t position = Widths->List->Add(&width);
        // A link outside the attribute range is dropped. When two widths name one attribute, the
        // later one in Depth1 order wins.
        if (row.LinkedAttribute >= 0 && static_cast<std::size_t>(row.LinkedAttribute) < linkedWidths.size())
            linkedWidths[static_cast<std::size_t>(row.LinkedAttribute)] = static_cast<std::int32_t>(position);
    }
}

// Any code of 12 or more shows the newer coding and returns 12 without asking. Otherwise the user
// is asked, even when the file has no attributes: No gives 12 and Yes gives 11, so a code 11 then
// becomes term 0 through CodeToTerm.
std::int32_t TDataManager::ClassificationCodeLimit(const RMoxDataOLD& data) const
{
    for (int i = 0; i < data.GetAttributeCount(); ++i) {
        tagMxkAttribute row;
        data.GetAttribute(row, i);
        if (std::max({row.Code1, row.Code2, row.Code3, row.Code4}) >= 12)
            return 12;
    }
    platform::Message question;
    question.text = platform::ScreenText::FromCp932(Language.IsJapanese() ? DocumentMessages::kOldCodesJ
                                                                            : DocumentMessages::kOldCodes);
    question.buttons = platform::MessageButtons::YesNo;
    question.icon = platform::MessageIcon::Question;
    return platform::ShowMessage(question) == platform::MessageAnswer::No ? 12 : 11;
}

void TDataManager::ImportAttributes(const RMoxDataOLD& data, const std::vector<std::int32_t>& linkedWidths)
{
    const std::int32_t limit = ClassificationCodeLimit(data);
    for (int i = 0; i < data.GetAttributeCount(); ++i) {
        tagMxkAttribute source;
        data.GetAttribute(source, i);
        tagDiscontinuityRow row;
        tagImageDiscontinuity& record = row.Record;
        record.CommentIndex = 0;
        record.PenColor = importedPenColor;
        record.RecDepth = source.Depth;
        record.AdjDepth = DepthAdjust->RecordToAdjusted(source.Depth);
        // The stored Strike and Dip are converted between the REC_STR_DIP and REC_DIR_DIP
        // conventions to give the record's DipDir and Dip.
        const OrientationPair dipDir = ConvertOrientation(REC_DIR_DIP, {double(source.Strike), double(source.Dip)}, REC_STR_DIP);
        record.DipDir = dipDir.First;
        record.Dip = dipDir.Second;
        record.WidthIndex = linkedWidths[static_cast<std::size_t>(i)];
        record.WidthValue = source.WidthValue;

        const tagHoleDirection hole = DirectionAdjust->GetDirectionAt(source.Depth);
        double direction = hole.Direction;
        double inclination = hole.Inclination;
        double phaseCorrection = 0.0;
        // This applies only with DirCtrl 0. An exactly vertical hole gets direction 0. A hole
        // within 5 degrees of vertical keeps its direction but has it taken back out of the phase:
        // inclination -87 with direction 30 adds +30, and inclination 87 adds -30.
        if (DirCtrl == 0) {
            if (inclination == 90.0 || inclination == -90.0)
                direction = 0.0;
            else if (inclination <= -85.0 || inclination >= 85.0)
                phaseCorrection = inclination > 0 ? -hole.Direction : hole.Direction;
        }
        const Sinusoid trace = SinusoidFromPlane(DocDiameter * 0.001, direction, inclination, record.DipDir, record.Dip);
        // A vertical plane, with a stored dip of 90 or -90, gets amplitude -1 instead of the
        // computed one.
        record.Amplitude = source.Dip == 90 || source.Dip == -90 ? -1.0 : trace.Amplitude;
        record.Phase = trace.Phase + phaseCorrection;
        // Unlike the width angles, this is not wrapped: a stored 90 gives -90.
        record.LabelAngle = source.LabelAngle - 180.0;
        const std::int16_t codes[] = {source.Code1, source.Code2, source.Code3, source.Code4};
        // Each code below the limit becomes code + 1, else 0: code 3 gives term 4, and code -1
        // gives 0.
        for (int c = 0; c < 4; ++c)
            row.Slots[c].SetInt(CodeToTerm(codes[c], limit));
        Discontinuities->AddDiscontinuity(row);
    }
}
