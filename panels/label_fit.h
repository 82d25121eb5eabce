#ifndef PANELS_LABEL_FIT_H
#define PANELS_LABEL_FIT_H

// How many leading characters of a text fit a button's width: what a
// caption is split by, the button's font or, in tests, a fixed count.
class zorv_label_fit
{
 public:
  virtual ~zorv_label_fit() {}
  virtual int fitting_length(const char *text) const = 0;
};

#endif
