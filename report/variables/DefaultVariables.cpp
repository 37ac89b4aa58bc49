// The default variables the modules start their sets with. The Chinese words inside #tc, #tr,
// #sr and #sc are placeholders the user replaces with a column letter or row number, and #ymd
// and #ym end in an unquoted word: those formulas fail until the user edits them.

#include "report/variables/VariableSet.h"

namespace {

// One row of the default tables: plain UTF-8 literals in the order name, formula, type, note,
// which the braced rows below must follow, since they are matched by position.
struct DefaultVariable {
    const char* name;
    const char* formula;
    // Holds the same codes as CVariable's constants: 4 is kNumber, 5 kText and 100 kAutomatic.
    int type;
    const char* note;
};

// Converts each row to a CVariable and adds it behind what the set already holds, in list order.
// Names are not compared, so a second call on the same set gives every default twice.
void Append(CVariableSet& set, std::initializer_list<DefaultVariable> list) {
    for (const DefaultVariable& v : list)
        set.variables.Add(CVariable(QString::fromUtf8(v.name), QString::fromUtf8(v.formula), v.type,
                                    QString::fromUtf8(v.note)));
}

}  // namespace

void AppendRelationCheckDefaults(CVariableSet& set) {
    Append(set, {
                    {"#z", "zw()", 5, "当前账务数据文件名"},
                    {"#y", "pzt(1)", 4, "当前业务月"},
                    {"#y1", R"("1:"+str(pzt(1)))", 5, "一月至当前业务月"},
                });
}

// Some formulas name other variables of this list: #d1 uses #z1, which uses #n, so renaming one
// means changing those that refer to it. For #n, a file name ending in "2024" and a four-character
// extension gives 2024: the last eight characters, then the first four of these. For #y2, table
// number 2 gives 3*(2-1)+1 = 4 and 3*2 = 6, the period from 4 to 6. The raw literals keep the
// quotes and backslashes of the formulas unescaped.
void AppendReportDefaults(CVariableSet& set) {
    Append(set,
           {
               {"#z", "zw()", 5, "当前年度文件名"},
               {"#z1", R"(zw()+"\..\"+str(#n-1)+right(zw(),4))", 5, "上年年度文件名"},
               {"#z2", R"("账套路径"+right(zw(),9))", 5, "某一账套的当前年度文件名"},
               {"#d", "dir()", 5, "当前报表名"},
               {"#d1", "#z1+str(dir(),len(zw()))", 5, "上年此表名(数据库格式的报表用)"},
               {"#c", "col()", 4, "当前表栏"},
               {"#r", "row()", 4, "当前表行"},
               {"#n", "val(left(right(zw(),8),4))", 4, "当前年"},
               {"#y", "dirn()", 4, "当前月(此级表序号为月份数)"},
               {"#h", "dirn(1)", 4, "当前表号(一级子表用)"},
               {"#m", "day(#n,#y)", 4, "当前月的月末日"},
               {"#ymd", R"(str(#n)+"年 "+#y+"月 "+#m+日)", 5, "年、月、月末日，常用于负债表"},
               {"#ym", R"(str(#n)+"年 "+#y+月)", 5, "年、月，常用于月报表的报告期"},
               {"#u", "char(col())+row()", 5, "当前单元格坐标"},
               {"#t", "get(#u)", 100, "当前单元格内容"},
               {"#tc", "get(参照栏号+row())", 100, "取参照栏中对应单元格的内容"},
               {"#tr", "get(char(col())+参照行号)", 100, "取参照行中对应单元格的内容"},
               {"#sr", "sum(char(col())+起始行号+:+char(col())+终止行号)", 4, "起止行固定纵向求和"},
               {"#sc", "sum(起始栏号+row()+:+终止栏号+row())", 4, "起止栏固定横向求和"},
               {"#v", "char(horz())+vert()", 5, "组函数当前单元格坐标"},
               {"#k", "len(trim(get(#v)))=0", 4, "组函数当前单元格内容为空"},
               {"#y1", R"("1:"+dirt())", 5, "第一期至当期(取累计数时常用于作报告期)"},
               {"#y2", R"(str(3*(dirn()-1)+1)+":"+str(3*dirn()))", 5,
                "季报报告期变量(当前表号为季数)"},
               {"#ty", R"(iif(#y<10,num(#y),iif(#y=10,"十","十"+right(num(#y),2))))", 5,
                "月份转换变量"},
               {"#jc", "iif(dir(2)=zw(),1,iif(dir(3)=zw(),2,iif(dir(4)=zw(),3,4)))", 4,
                "子表级次(1、2、3、4)"},
           });
}
