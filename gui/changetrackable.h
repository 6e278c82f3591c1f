// ChangeTrackable: a single "edited since last cleared" flag, mixed into every
// model table and into ThresholdBox next to their GTK base class.
//
// Owners connect the change signals of their child widgets to set_changed()
// (through this base, so a subclass override is what runs). The main window
// asks has_changed() when a page is left and calls clear_changed() after a
// save or load. GUI thread only.
#ifndef TAVOK_GUI_CHANGETRACKABLE_H
#define TAVOK_GUI_CHANGETRACKABLE_H

class ChangeTrackable
{
public:
    ChangeTrackable() = default;
    virtual ~ChangeTrackable() = default;

    virtual bool has_changed() const { return changed_flag; }
    virtual void clear_changed() { changed_flag = false; }
    virtual void set_changed() { changed_flag = true; }

private:
    bool changed_flag = false;
};

#endif
