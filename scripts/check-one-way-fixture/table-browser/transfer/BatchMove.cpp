// Two transactions by hand are allowed here; a third makes all three refused.
void BatchMove::run()
{
    m_dst.startTransaction(); // expect: transaction
    m_dst.startTransaction(); // expect: transaction
    m_dst.startTransaction(); // expect: transaction
}
