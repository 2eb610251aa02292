<?xml version="1.0" encoding="UTF-8"?>
<!-- ERPtoCRM_Jednostka.xsl 1.0: jednostka alternatywna produktu systemu ERP (TERPJednostkaObject) jako jednostka produktu systemu CRM (TCRMJednostkaObject) -->
<!--
  Where each value of the CRM product-unit pair comes from:
  - JednostkaEXID: the alternative unit (JednostkaAlt, in upper case): the
    pair links the product to it; the CRM knows the unit by that EXID once
    the product has brought it in.
  - ProduktEXID: the ERP product (Produkt).
  - Aktywna: 1, the ERP lists only the units a product is sold in.
  - Przelicznik: the number of base units in the alternative unit.
  - KodKreskowy: none, the ERP object carries no bar code.
  - JednostkaSymbol and JednostkaAlt: the base unit (Jednostka) and the
    alternative unit; with ProduktEXID they are the key the unit queue
    compares with the ERP file's Jednostka, JednostkaAlt and Produkt, so all
    three are copied unchanged.
  NOTE: the property names are those of TERPJednostkaObject and
  TCRMJednostkaObject.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" indent="yes" encoding="ISO-8859-2" omit-xml-declaration="yes"/>

  <xsl:variable name="u" select="/classes/class[@classname='TERPJednostkaObject']/properties"/>

  <xsl:template match="/">
    <classes>
      <class classname="TCRMJednostkaObject" name="TCRMJednostkaObject">
        <properties>
          <property name="JednostkaEXID" type="String"><xsl:value-of select="$u/property[@name='JednostkaAlt']"/></property>
          <property name="ProduktEXID" type="String"><xsl:value-of select="$u/property[@name='Produkt']"/></property>
          <property name="Aktywna" type="String">1</property>
          <property name="Przelicznik" type="Double"><xsl:value-of select="$u/property[@name='Przelicznik']"/></property>
          <property name="KodKreskowy" type="String"/>
          <property name="JednostkaSymbol" type="String"><xsl:value-of select="$u/property[@name='Jednostka']"/></property>
          <property name="JednostkaAlt" type="String"><xsl:value-of select="$u/property[@name='JednostkaAlt']"/></property>
        </properties>
      </class>
    </classes>
  </xsl:template>
</xsl:stylesheet>
