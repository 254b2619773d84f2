// A visitor over windows; a spider that wants the whole tree goes down from each window it visits.
#pragma once

class TWindow;

class TWindowSpider {
public:
    virtual ~TWindowSpider() = default;
    // False stops the walk.
    virtual bool Process(TWindow* w) = 0;
};
