/* The least a process costs: started, ended, nothing done. The thumbnailer is measured beside it. */
int main(void)
{
    return 0;
}
