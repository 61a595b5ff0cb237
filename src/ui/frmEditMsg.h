#pragma once

#include <QWidget>

class QLabel;

namespace klx {

struct EditMsgRecord;
class ViewNotifier;

// The small window that tells the operator which registers a block edit rewrites.
class frmEditMsg : public QWidget
{
    Q_OBJECT
public:
    frmEditMsg(const EditMsgRecord &record, ViewNotifier &views, QWidget *parent = nullptr);

    void render();

private:
    const EditMsgRecord &rec_;
    QLabel *Label1_ = nullptr;
    QLabel *Label2_ = nullptr;
    QLabel *Label4_ = nullptr;
    QLabel *lblReg_ = nullptr;
    bool placed_ = false;
};

} // namespace klx
