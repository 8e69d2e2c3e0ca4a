/*
 * Keeps the range fields and the analysis record's two depths equal, and stores a null template
 * text as empty.
 */
#include "viewer/document/InformationManager.h"

#include "viewer/document/Helpers.h"

TInformationManager::TInformationManager(TDataManager* owner) : DataManager(owner) {}

void TInformationManager::SetRange(double start, double end)
{
    RangeStart = start;
    RangeEnd = end;
    Analysis.Record[0] = start;
    Analysis.Record[1] = end;
}

void TInformationManager::SetTemplateText(const char* text)
{
    CopyTextBounded(TemplateText, text != nullptr ? text : "");
}
